// The game's own costs on the headless scene: building a large level, one tap decision, one frame
// of a large idle board, and a whole level played from start to win.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/content/LevelFiles.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/level/LevelManager.h"
#include "game/progress/UserProfileConstant.h"
#include "game/progress/UserProgressModel.h"
#include "game/scene/GameContent.h"
#include "platform/headless/HeadlessGame.h"

namespace {

// A one-layer board of `trays` trays (a square-ish grid, 2 units apart), four stacks each.
std::string BigLevel(int trays, int stackSize, int matchQuantity) {
  engine::Json level;
  level["levelNumber"] = "bench";
  level["boxSize"] = trays;
  level["stackSize"] = stackSize;
  level["matchQuantity"] = matchQuantity;
  const char* names[] = {"Red", "Green", "Blue", "Yellow", "Purple", "Pink", "Orange", "Cyan"};
  int stacks = trays * 4;
  level["allPlates"] = engine::Json::array();
  level["allTargets"] = engine::Json::array();
  for (int i = 0; i < stacks; ++i) {
    int target = i / matchQuantity;
    level["allPlates"].push_back({{"color", target % 8 + 1},
                                  {"stackSize", stackSize},
                                  {"isMystery", false},
                                  {"isTwin", false}});
    if (i % matchQuantity == 0)
      level["allTargets"].push_back({{"color", names[target % 8]}, {"quantity", matchQuantity}});
  }
  int side = 1;
  while (side * side < trays) ++side;
  level["allTrays"] = engine::Json::array();
  for (int i = 0; i < trays; ++i) {
    float x = static_cast<float>(i % side - side / 2) * 2.0f;
    float z = static_cast<float>(i / side - side / 2) * 2.0f;
    level["allTrays"].push_back(
        {{"idx", i}, {"position", {{"x", x}, {"y", 0.0}, {"z", z}}}, {"isMystery", false}});
  }
  return level.dump();
}

std::unique_ptr<platform::HeadlessGame> MakeGame(std::vector<game::TextAsset> files) {
  engine::Log::SetStderrEnabled(false);
  const std::size_t count = files.size();
  auto content = game::GameContent::FromTexts(std::move(files),
                                              {"level_list.json", game::LevelListFor(count)});
  auto headless = std::make_unique<platform::HeadlessGame>(std::move(content));
  headless->Start();
  headless->runner().Settle();
  return headless;
}

void Rebuild(platform::HeadlessGame& g) {
  game::CoreGameplay::instance->ClearAllData();
  g.Frame();  // the old board is destroyed at the end of this frame
  game::LevelManager::instance->LoadNewLevel();
}

void BM_BuildLevel64Trays256Stacks(benchmark::State& state) {
  auto g = MakeGame({{"bench.json", BigLevel(64, 3, 4)}});
  std::int64_t copies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game::CoreGameplay::instance->ClearAllData();
    g->Frame();
    std::int64_t before = engine::Material::CopyCount();
    state.ResumeTiming();
    game::LevelManager::instance->LoadNewLevel();
    state.PauseTiming();
    copies = engine::Material::CopyCount() - before;
    state.ResumeTiming();
  }
  state.counters["stacks"] =
      static_cast<double>(game::LevelManager::instance->levelInfo->allPlates.size());
  state.counters["material_copies"] = static_cast<double>(copies);
}
BENCHMARK(BM_BuildLevel64Trays256Stacks)->Unit(benchmark::kMillisecond);

// The gray check that follows a build, on the same board (every tray, one ray per stack).
void BM_GrayCheck64Trays(benchmark::State& state) {
  auto g = MakeGame({{"bench.json", BigLevel(64, 3, 4)}});
  std::int64_t before = engine::Material::CopyCount();
  for (auto _ : state) game::LevelManager::instance->CheckForGrayLayer(true, 0);
  state.counters["material_copies_per_check"] =
      static_cast<double>(engine::Material::CopyCount() - before) /
      static_cast<double>(state.iterations());
}
BENCHMARK(BM_GrayCheck64Trays)->Unit(benchmark::kMicrosecond);

void BM_TapDecision(benchmark::State& state) {
  auto g = MakeGame({{"bench.json", BigLevel(64, 3, 4)}});
  int next = 0;
  for (auto _ : state) {
    if (next >= 4) {  // the first target takes four stacks; start again on a fresh board
      state.PauseTiming();
      Rebuild(*g);
      g->runner().Settle();
      next = 0;
      state.ResumeTiming();
    }
    g->runner().HitStack(next++);
  }
}
// A fixed count: every fourth tap needs a fresh board, and the paused rebuilds would otherwise
// make the run last minutes for a figure of microseconds.
BENCHMARK(BM_TapDecision)->Unit(benchmark::kMicrosecond)->Iterations(4000);

void BM_Frame256StacksIdle(benchmark::State& state) {
  auto g = MakeGame({{"bench.json", BigLevel(64, 3, 4)}});
  for (auto _ : state) g->Frame();
  state.counters["stacks"] = static_cast<double>(g->runner().stacks().size());
}
BENCHMARK(BM_Frame256StacksIdle)->Unit(benchmark::kMicrosecond);

// The largest bundled level played to a win with its solution script's taps.
void BM_WholeLevelToWin(benchmark::State& state) {
  // Level 12 at its own number, so with the five docks its solution counts on.
  constexpr int kLevel = 12;
  auto bundled = game::GameContent::ReadLevelFolder(game::GameContentPaths::Bundled().levelsDir);
  std::ifstream script(game::GameContent::DefaultAssetsDir() + "/levels/solutions/" +
                       std::to_string(kLevel) + ".sim");
  std::vector<int> taps;
  std::string line;
  while (std::getline(script, line)) {
    if (line.rfind("hit ", 0) == 0) taps.push_back(std::stoi(line.substr(4)));
  }
  std::vector<game::TextAsset> files(bundled.begin(), bundled.begin() + kLevel);
  const engine::Json progress = {
      {"_currentLevel", kLevel},       {"_currentLevelWithoutHardCount", kLevel},
      {"_tutorialProgress", 100},      {"_levelProgressList", engine::Json::array()},
      {"_mysteryPlateUnlocked", true}, {"_mysteryTrayUnlocked", true},
      {"_twinPlateUnlocked", true}};
  bool won = false;
  for (auto _ : state) {
    engine::MemoryKeyValueStore store;
    store.SetString(game::UserProfileConstant::KeyUserProgress, progress.dump());
    platform::HeadlessOptions options;
    options.store = &store;
    auto content =
        game::GameContent::FromTexts(files, {"level_list.json", game::LevelListFor(files.size())});
    platform::HeadlessGame g(std::move(content), options);
    g.Start();
    g.runner().Settle();
    for (int tap : taps) {
      g.runner().HitStack(tap);
      g.runner().Settle();
    }
    won = game::UserProgressModel::Instance().CurrentLevel() > kLevel;  // a win advances the level
  }
  state.counters["taps"] = static_cast<double>(taps.size());
  state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_WholeLevelToWin)->Unit(benchmark::kMillisecond);

}  // namespace
