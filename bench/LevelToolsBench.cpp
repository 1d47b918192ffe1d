// The level tools' costs: proving a bundled level (search on the model and the replay on the
// game), generating a mid-sized level, and the board operations the replays lean on at scale:
// clearing a board and the gray check of a whole build, at 16 to 1,024 trays.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/JsonValue.h"
#include "game/content/LevelFiles.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/level/LevelManager.h"
#include "game/scene/GameContent.h"
#include "platform/headless/HeadlessGame.h"
#include "tools/Generator.h"
#include "tools/LevelJob.h"

namespace {

// The bundled level that takes the solver longest (file number, as listed in the README table).
constexpr int kHardestBundledLevel = 57;

void BM_ProveHardestBundledLevel(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  const std::string file = game::GameContent::DefaultAssetsDir() + "/levels/" +
                           std::to_string(kHardestBundledLevel) + ".json";
  const std::string text = game::ReadTextFile(file).value_or("");
  tools::ProofOptions options;
  options.playouts = 0;
  std::size_t taps = 0;
  for (auto _ : state) {
    tools::LevelProof proof = tools::ProveLevel(file, text, kHardestBundledLevel, 0, options);
    if (!proof.proven()) state.SkipWithError("the bundled level was not proven");
    taps = proof.solution.taps.size();
    state.counters["states"] = static_cast<double>(proof.solution.states);
  }
  state.counters["taps"] = static_cast<double>(taps);
}
BENCHMARK(BM_ProveHardestBundledLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerateMidSizedLevel(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  tools::GenerateSpec spec;
  spec.levelNumber = 30;
  // As the recipe's mid-sized boards: 48 stacks on two storeys, four colours.
  spec.layers = {{3, 2}, {3, 2, 0.0f, 0.0f}};
  spec.colors = 4;
  spec.mysteryStacks = 1;
  spec.early = spec.window = 1000;
  spec.attempts = 200;
  spec.minDifficulty = 0;
  spec.maxDifficulty = 100;
  int attempts = 0;
  for (auto _ : state) {
    auto made = tools::GenerateLevel(spec);
    if (!made) state.SkipWithError("no level made");
    attempts += made ? made->attempt + 1 : spec.attempts;
    ++spec.seed;
  }
  state.counters["attempts_per_level"] =
      static_cast<double>(attempts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GenerateMidSizedLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// Two layers: a square grid of trays with one tray over every four of them.
std::string LayeredLevel(int trays) {
  int side = 1;
  while (side * side < trays) ++side;
  engine::Json level;
  level["levelNumber"] = "bench";
  level["boxSize"] = trays;
  level["stackSize"] = 3;
  level["matchQuantity"] = 2;
  level["allTrays"] = engine::Json::array();
  for (int i = 0; i < trays; ++i) {
    const bool upper = i % 5 == 4;
    const float x = static_cast<float>(i % side) * 2.0f + (upper ? 1.0f : 0.0f);
    const float z = static_cast<float>(i / side) * 2.0f + (upper ? 1.0f : 0.0f);
    level["allTrays"].push_back({{"idx", i},
                                 {"position", {{"x", x}, {"y", upper ? 0.75 : 0.0}, {"z", z}}},
                                 {"isMystery", false}});
  }
  level["allPlates"] = engine::Json::array();
  level["allTargets"] = engine::Json::array();
  for (int i = 0; i < trays * 4; ++i) {
    level["allPlates"].push_back(
        {{"color", 1}, {"stackSize", 3}, {"isMystery", false}, {"isTwin", false}});
    if (i % 2 == 0) level["allTargets"].push_back({{"color", "Red"}, {"quantity", 2}});
  }
  return level.dump();
}

std::unique_ptr<platform::HeadlessGame> BuiltGame(int trays) {
  engine::Log::SetStderrEnabled(false);
  auto content = game::GameContent::FromTexts({{"bench.json", LayeredLevel(trays)}},
                                              {"level_list.json", game::LevelListFor(1)});
  auto g = std::make_unique<platform::HeadlessGame>(std::move(content));
  g->Start();
  g->runner().Settle();
  return g;
}

// Clearing the board and the end of the frame that destroys it.
void BM_ClearBoard(benchmark::State& state) {
  auto g = BuiltGame(static_cast<int>(state.range(0)));
  game::CoreGameplay::instance->ClearAllData();
  g->Frame();
  for (auto _ : state) {
    state.PauseTiming();
    game::LevelManager::instance->LoadNewLevel();
    g->Frame();
    state.ResumeTiming();
    game::CoreGameplay::instance->ClearAllData();
    g->Frame();
  }
  state.counters["trays"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ClearBoard)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The gray check of every tray that follows a build.
void BM_GrayCheckWholeBoard(benchmark::State& state) {
  auto g = BuiltGame(static_cast<int>(state.range(0)));
  for (auto _ : state) game::LevelManager::instance->CheckForGrayLayer(true, 0);
  state.counters["trays"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_GrayCheckWholeBoard)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

}  // namespace
