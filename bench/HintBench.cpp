// The hint's answer on the player's device: the solver run, with the hint's own state budget,
// from every bundled level's start and from the boards a player tapping at random meets on it
// (solver::RandomPlayout, seeded with the level's number, the board after each of its first
// kPlayoutTaps taps). Reports the median, p95 and worst answer over all those boards, the board
// that took longest, the boards the search proved lost and those on which it ran out of states,
// and the most states one answer visited; the boards on which a win is found, apart.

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

constexpr int kPlayoutTaps = 12;

struct Board {
  int level = 0;
  game::solver::Model model;
  std::vector<game::solver::State> states;  // the start, then the playout's boards
};

std::vector<Board> BundledBoards() {
  std::vector<Board> boards;
  const std::string dir = game::GameContent::DefaultAssetsDir() + "/levels/";
  for (int n = 1;; ++n) {
    const std::string file = dir + std::to_string(n) + ".json";
    const auto text = game::ReadTextFile(file);
    if (!text) break;
    Board board{n,
                game::solver::Model(game::solver::Board::FromLevel(
                    game::ReadProcessedLevelData({file, *text}), tools::UnlockedDocksFor(n))),
                {}};
    board.states.push_back(board.model.Start());
    for (auto& state :
         game::solver::RandomPlayout(board.model, static_cast<std::uint32_t>(n), kPlayoutTaps))
      board.states.push_back(std::move(state));
    boards.push_back(std::move(board));
  }
  return boards;
}

void BM_HintAnswerOverBundledBoards(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  const std::vector<Board> boards = BundledBoards();
  std::vector<double> ms, wonMs;
  int gaveUp = 0, noWin = 0;
  std::uint64_t mostStates = 0;
  std::string worst;
  for (auto _ : state) {
    ms.clear();
    wonMs.clear();
    gaveUp = noWin = 0;
    double slowest = -1.0;
    for (const Board& board : boards) {
      for (std::size_t i = 0; i < board.states.size(); ++i) {
        game::solver::SolveOptions options = game::HintManager::SearchOptions();
        const auto begin = std::chrono::steady_clock::now();
        const auto solution = game::solver::Solve(board.model, board.states[i], options);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(solution.taps.data());
        const double spent = std::chrono::duration<double, std::milli>(end - begin).count();
        ms.push_back(spent);
        if (solution.won()) wonMs.push_back(spent);
        gaveUp += solution.verdict == game::solver::Solution::Verdict::GaveUp;
        noWin += solution.verdict == game::solver::Solution::Verdict::NoWin;
        mostStates = std::max(mostStates, solution.states);
        if (spent > slowest) {
          slowest = spent;
          worst = "worst: level " + std::to_string(board.level) +
                  (i == 0 ? std::string(" start") : " after tap " + std::to_string(i)) + ", " +
                  std::to_string(solution.states) + " states";
        }
      }
    }
  }
  std::sort(ms.begin(), ms.end());
  std::sort(wonMs.begin(), wonMs.end());
  const auto at = [&ms](double q) {
    return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<std::size_t>(ms.size() * q))];
  };
  state.counters["boards"] = static_cast<double>(ms.size());
  state.counters["median_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["worst_ms"] = ms.empty() ? 0.0 : ms.back();
  // The boards the hint points on, apart: the search order decides how soon it finds a win.
  state.counters["won_p95_ms"] =
      wonMs.empty() ? 0.0 : wonMs[std::min(wonMs.size() - 1, wonMs.size() * 95 / 100)];
  state.counters["won_worst_ms"] = wonMs.empty() ? 0.0 : wonMs.back();
  state.counters["no_win"] = noWin;
  state.counters["gave_up"] = gaveUp;
  state.counters["most_states"] = static_cast<double>(mostStates);
  state.SetLabel(worst);
}
BENCHMARK(BM_HintAnswerOverBundledBoards)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
