#pragma once
// Helpers of the window tests: the real trayfall program run under Xvfb on a script in a folder
// of its own, its screenshots read back, and the same script played by the simulator so the game
// can say where things are on the screen at that moment.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "tests/platform/headless/SimTestSupport.h"

namespace window_test {

// The phone-like window the program opens; both runs use it.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // top row first
  // The pixel at screen pixels with the origin at the bottom left, as the engine counts.
  engine::Color At(int x, int y) const;
  bool empty() const { return rgba.empty(); }
};
Image LoadPng(const std::string& path);

struct ProgramResult {
  int status = -1;
  std::string err;
};

// Runs trayfall with `args` in its own data folder under `dir`; `env` is put before the command
// (for example "env -u DISPLAY"). With `underXvfb`, inside xvfb-run.
ProgramResult RunTrayfall(const sim_test::TempDir& dir, const std::vector<std::string>& args,
                          bool underXvfb = true, const std::string& env = "");

// Plays `script` in the window (with "screen 540 960" put first) and reads the screenshot it
// ends with; the simulator plays the same script, so `twin` shows the game in the same state.
struct ScriptedShot {
  sim_test::TempDir dir;
  ProgramResult result;
  Image image;
  engine::MemoryKeyValueStore twinStore;
  std::unique_ptr<sim_test::SimRun> twin;

  // `level`: the file the game starts on, through stored progress as a returning player has it
  // (the tutorial done); 0: a first start.
  explicit ScriptedShot(const std::string& script, int level = 0);
  // The screen rectangle of the shown interface object of that name in the twin, or an empty one.
  engine::Rect RectOf(const std::string& name);
};

// The progress record of a returning player who has reached level file `level`.
std::string ProgressAt(int level);

// Colour distance, largest channel difference, 0..1.
float Distance(const engine::Color& a, const engine::Color& b);

}  // namespace window_test
