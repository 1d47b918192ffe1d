// The hint's answer on the player's device: the solver run from the boards a player following the
// hints meets, every board along each bundled level's winning order, with the hint's own state
// budget. Reports the median and the worst answer over all those boards, the boards whose search
// ran out of states, and the most states one answer visited (the per-frame budget divides it into
// frames on the page).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "game/solver/Solver.h"
#include "game/ui/HintManager.h"
#include "tools/LevelJob.h"

namespace {

struct Board {
  game::solver::Model model;
  std::vector<game::solver::State> states;
};

// Every bundled level with the docks its number unlocks, and the boards along its winning order.
std::vector<Board> BundledBoards(std::uint64_t maxStates) {
  std::vector<Board> boards;
  const std::string dir = game::GameContent::DefaultAssetsDir() + "/levels/";
  for (int n = 1;; ++n) {
    const std::string file = dir + std::to_string(n) + ".json";
    const auto text = game::ReadTextFile(file);
    if (!text) break;
    Board board{game::solver::Model(game::solver::Board::FromLevel(
                    game::ReadProcessedLevelData({file, *text}), tools::UnlockedDocksFor(n))),
                {}};
    game::solver::State state = board.model.Start();
    game::solver::SolveOptions options;
    options.maxStates = maxStates;
    const game::solver::Solution solution = game::solver::Solve(board.model, state, options);
    board.states.push_back(state);
    for (std::size_t i = 0; i + 1 < solution.taps.size(); ++i) {
      board.model.Tap(state, solution.taps[i]);
      board.states.push_back(state);
    }
    boards.push_back(std::move(board));
  }
  return boards;
}

void BM_HintAnswerOverBundledBoards(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  const std::vector<Board> boards = BundledBoards(game::HintManager::kMaxStates);
  std::vector<double> ms;
  int gaveUp = 0;
  std::uint64_t mostStates = 0;
  for (auto _ : state) {
    ms.clear();
    gaveUp = 0;
    for (const Board& board : boards) {
      for (const auto& start : board.states) {
        game::solver::SolveOptions options;
        options.maxStates = game::HintManager::kMaxStates;
        const auto begin = std::chrono::steady_clock::now();
        const auto solution = game::solver::Solve(board.model, start, options);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(solution.taps.data());
        ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        gaveUp += solution.verdict == game::solver::Solution::Verdict::GaveUp;
        mostStates = std::max(mostStates, solution.states);
      }
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["boards"] = static_cast<double>(ms.size());
  state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
  state.counters["p99_ms"] = ms.empty() ? 0.0 : ms[ms.size() * 99 / 100];
  state.counters["worst_ms"] = ms.empty() ? 0.0 : ms.back();
  state.counters["gave_up"] = gaveUp;
  state.counters["most_states"] = static_cast<double>(mostStates);
}
BENCHMARK(BM_HintAnswerOverBundledBoards)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
