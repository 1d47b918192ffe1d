// The hint's answer on the player's device: the solver run, with the hint's own state budget,
// from every bundled level's start and from the boards a player tapping at random meets on it
// (solver::RandomPlayout, seeded with the level's number, the board after each of its first
// kPlayoutTaps taps). Reports the median, p95 and worst answer and the states visited over all
// those boards, and the same for each verdict apart (won, no win, gave up), and names the five
// slowest boards; beside it the same search without the hint's prunes (the plain search the level
// proofs run), for a before and after from one run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

struct Answered {
  double ms = 0.0;
  game::solver::Solution::Verdict verdict{};
  std::uint64_t states = 0;
  std::string where;
};

double Quantile(const std::vector<double>& sorted, double q) {
  return sorted.empty()
             ? 0.0
             : sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(sorted.size() * q))];
}

// `pruned`: the hint's search with its prunes; otherwise the same without them (the plain search
// the level proofs run), for the figures before.
void AnswerOverBundledBoards(benchmark::State& state, bool pruned) {
  engine::Log::SetStderrEnabled(false);
  const std::vector<Board> boards = BundledBoards();
  std::vector<Answered> answers;
  for (auto _ : state) {
    answers.clear();
    for (const Board& board : boards) {
      for (std::size_t i = 0; i < board.states.size(); ++i) {
        game::solver::SolveOptions options = game::HintManager::SearchOptions();
        options.pruneBuriedTargets = pruned;
        options.mergeDockOrders = pruned;
        const auto begin = std::chrono::steady_clock::now();
        const auto solution = game::solver::Solve(board.model, board.states[i], options);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(solution.taps.data());
        answers.push_back(
            {std::chrono::duration<double, std::milli>(end - begin).count(), solution.verdict,
             solution.states,
             "level " + std::to_string(board.level) +
                 (i == 0 ? std::string(" start") : " after tap " + std::to_string(i))});
      }
    }
  }
  using Verdict = game::solver::Solution::Verdict;
  // All boards, then each verdict apart: the search order decides how soon a win is found, while
  // a board without one costs every state the search can reach from it.
  const std::pair<const char*, int> groups[] = {{"", -1},
                                                {"won_", static_cast<int>(Verdict::Won)},
                                                {"no_win_", static_cast<int>(Verdict::NoWin)},
                                                {"gave_up_", static_cast<int>(Verdict::GaveUp)}};
  for (const auto& [prefix, verdict] : groups) {
    std::vector<double> ms, states;
    double totalMs = 0.0, totalStates = 0.0;
    for (const Answered& a : answers) {
      if (verdict >= 0 && static_cast<int>(a.verdict) != verdict) continue;
      ms.push_back(a.ms);
      states.push_back(static_cast<double>(a.states));
      totalMs += a.ms;
      totalStates += static_cast<double>(a.states);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(states.begin(), states.end());
    const std::string p = prefix;
    state.counters[p + "boards"] = static_cast<double>(ms.size());
    state.counters[p + "median_ms"] = Quantile(ms, 0.5);
    state.counters[p + "p95_ms"] = Quantile(ms, 0.95);
    state.counters[p + "worst_ms"] = ms.empty() ? 0.0 : ms.back();
    state.counters[p + "median_states"] = Quantile(states, 0.5);
    state.counters[p + "most_states"] = states.empty() ? 0.0 : states.back();
    // The cost of one state, which the budget of states turns into the longest answer.
    state.counters[p + "us_per_state"] = totalStates > 0 ? 1000.0 * totalMs / totalStates : 0.0;
  }
  // The slowest boards by name, slowest first.
  std::sort(answers.begin(), answers.end(),
            [](const Answered& a, const Answered& b) { return a.ms > b.ms; });
  const char* const verdicts[] = {"won", "no win", "gave up"};
  std::string label = "slowest:";
  for (std::size_t i = 0; i < std::min<std::size_t>(5, answers.size()); ++i) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f ms", answers[i].ms);
    label += std::string(i ? "; " : " ") + answers[i].where + " " +
             verdicts[static_cast<int>(answers[i].verdict)] + ", " +
             std::to_string(answers[i].states) + " states, " + ms;
  }
  state.SetLabel(label);
}
void BM_HintAnswerOverBundledBoards(benchmark::State& state) {
  AnswerOverBundledBoards(state, true);
}
BENCHMARK(BM_HintAnswerOverBundledBoards)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HintAnswerWithoutPruningOverBundledBoards(benchmark::State& state) {
  AnswerOverBundledBoards(state, false);
}
BENCHMARK(BM_HintAnswerWithoutPruningOverBundledBoards)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
