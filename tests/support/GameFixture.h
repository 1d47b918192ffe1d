#pragma once
// Scenario tests on the real headless scene: build the game from level files (bundled or given as
// JSON text), start it, tap or hit stacks by their number in the script runner's book (their index
// in the level file), advance the clock and look. Logs are captured; the store is a fresh memory
// store unless a test gives its own.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/scene/GameContent.h"
#include "platform/headless/HeadlessGame.h"

namespace game {
class CoreGameplay;
class LevelManager;
class Plate;
}  // namespace game

namespace testing_support {

struct GameSetup {
  // Baked level files as JSON text, file 1 first; empty: the bundled levels.
  std::vector<std::string> levels;
  // The level list; empty: one entry per level file.
  std::string levelList;
  // The progress record's current level (and shown level) before the scene starts; 0: untouched.
  int startLevel = 0;
  engine::KeyValueStore* store = nullptr;  // not owned; nullptr: the fixture's memory store
  std::uint64_t seed = 1;
  // The device's screen in pixels.
  int screenWidth = 1080;
  int screenHeight = 1920;
};

class GameFixture {
 public:
  explicit GameFixture(GameSetup setup = {});
  ~GameFixture();

  // The first frame: the scene starts and builds the current level.
  void Start();
  platform::HeadlessGame& game() { return *game_; }
  engine::Scene& scene() { return game_->scene(); }
  game::LevelManager& levels();
  game::CoreGameplay& core();
  game::Plate* stack(int index);

  // Played through the script runner, as a script's lines would: stack `index` is entry `index`
  // of its book (stack `index` as built, or the stack left standing in its place).
  platform::ScriptRunner& runner() { return game_->runner(); }
  void Advance(double seconds) { runner().Advance(seconds); }
  void Frame() { game_->Frame(); }
  bool Settle(double maxSeconds = 60.0) { return runner().Settle(maxSeconds); }
  bool Tap(int index) { return runner().TapStack(index); }
  bool Hit(int index) { return runner().HitStack(index); }
  // Runs script lines (the simulator's action language) on this game.
  void Play(const std::string& script);

  engine::MemoryKeyValueStore& memoryStore() { return store_; }
  engine::RecordingServices& services() { return engine::Services::Recording(); }
  engine::RecordingLogSink& log() { return *log_; }

  // A level file's JSON from a compact description: trays as (x, y, z[, mystery]), stacks as
  // (color, size[, mystery, twin]), targets as colour names. Stack size 0 takes `stackSize`.
  struct StackSpec {
    int color;
    int size = 0;
    bool mystery = false;
    bool twin = false;
  };
  struct TraySpec {
    float x, y, z;
    bool mystery = false;
  };
  static std::string LevelJson(const std::string& name, int stackSize, int matchQuantity,
                               const std::vector<TraySpec>& trays,
                               const std::vector<StackSpec>& stacks,
                               const std::vector<std::string>& targets);

 private:
  engine::MemoryKeyValueStore store_;
  std::unique_ptr<engine::RecordingLogSink> log_;
  std::unique_ptr<platform::HeadlessGame> game_;
};

}  // namespace testing_support
