/*
 * Runs the built program through the shell and collects its exit status, its stderr and, for a
 * scripted run, its screenshot. The same script also runs on a simulator inside the test, whose
 * scene tells where an object lies, so a test can look up that spot in the program's picture.
 */
#include "tests/window/WindowRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <stb/stb_image.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace window_test {

engine::Color Image::At(int x, int y) const {
  // y counts up from the bottom while the rows are stored top first: with height 960, y 0 reads
  // row 959.
  const int row = height - 1 - y;
  if (x < 0 || x >= width || row < 0 || row >= height) return {0.0f, 0.0f, 0.0f, 0.0f};
  const std::size_t i = (static_cast<std::size_t>(row) * width + x) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

Image LoadPng(const std::string& path) {
  Image image;
  int channels = 0;
  // Four channels are forced whatever the file holds, because At steps four bytes a pixel.
  stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (!data) return {};
  image.rgba.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
  stbi_image_free(data);
  return image;
}

namespace {

// A word that itself holds a single quote would end the quoting early, so callers must pass none.
std::string Quoted(const std::string& word) { return "'" + word + "'"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ProgramResult RunTrayfall(const sim_test::TempDir& dir, const std::vector<std::string>& args,
                          bool underXvfb, const std::string& env) {
  const std::string errFile = (dir.path() / "stderr.txt").string();
  // env comes first so that it can be an env command, which takes the assignment after it as its
  // own. The data folder lies in the test's directory, which keeps the run away from real saves.
  std::string command = env + " XDG_DATA_HOME=" + Quoted((dir.path() / "data").string()) + " ";
  if (underXvfb) command += "xvfb-run -a -s '-screen 0 1280x1024x24' ";
  command += Quoted(TF_TRAYFALL);
  for (const auto& arg : args) command += " " + Quoted(arg);
  command += " >/dev/null 2>" + Quoted(errFile);
  int raw = std::system(command.c_str());
  ProgramResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.err = ReadFile(errFile);
  return result;
}

ScriptedShot::ScriptedShot(const std::string& script) {
  const std::string shot = (dir.path() / "shot.png").string();
  // The script must end with a newline, or the screenshot command joins its last line.
  const std::string text = "screen 540 960\n" + script + "screenshot " + shot + "\n";
  const std::string file = dir.Write("play.sim", text);
  result = RunTrayfall(dir, {"--seed", "1", "--store", (dir.path() / "store.db").string(),
                             "--script", file});
  // Read before the twin runs, as its text names the same screenshot path.
  image = LoadPng(shot);
  twin.Run(text);
}

engine::Rect ScriptedShot::RectOf(const std::string& name) {
  engine::GameObject* o = twin.simulator->game().scene().Find(name);
  auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->screenRect() : engine::Rect{};
}

float Distance(const engine::Color& a, const engine::Color& b) {
  // The largest channel difference, alpha left out: differences of 0.1, 0.3 and 0.2 give 0.3.
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace window_test
