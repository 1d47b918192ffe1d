/*
 * Solve runs a single Search, whose recursive Visit works on copied states while path_ holds the
 * taps leading to the current one. When a win turns up, Run replays path_ through PlayTaps to
 * obtain the dock figures, which the search itself does not keep. PlayTaps can also be called
 * alone with a list of taps.
 */
#include "tools/Solver.h"

#include <algorithm>
#include <unordered_set>

namespace tools {
namespace {

struct Child {
  int stack = 0;
  TapOutcome outcome;
  int mobility = 0;
  State state;
};

// Without docks only a stack whose plates (with its twin's) all fit the current target can be
// played; ruling the others out before trying them keeps that search small.
bool FitsStraight(const Board& board, const State& state, int stack) {
  // Past the last target there is nothing to compare with, and the lookup below would run off the
  // end.
  if (state.target >= static_cast<int>(board.targets.size())) return false;
  const auto& info = board.stacks[static_cast<std::size_t>(stack)];
  if (info.color != board.targets[static_cast<std::size_t>(state.target)]) return false;
  int plates = state.plates[static_cast<std::size_t>(stack)];
  // A negative twin means there is none. With 6 plates here, 4 on the twin, targetPlates 9 and 2
  // filled, 10 exceeds 7 and the stack is ruled out.
  if (info.twin >= 0) plates += state.plates[static_cast<std::size_t>(info.twin)];
  return plates <= board.targetPlates - state.filled;
}

class Search {
 public:
  Search(const Model& model, const SolveOptions& options) : model_(model), options_(options) {}

  Solution Run() {
    Solution solution;
    const State start = model_.Start();
    const bool won = Visit(start);
    solution.states = visited_.size();
    if (won) {
      solution.verdict = Solution::Verdict::Won;
      solution.taps = path_;
      PlayTaps(model_, path_, &solution.waitedPlates, &solution.peakDocked);
    } else {
      solution.verdict = gaveUp_ ? Solution::Verdict::GaveUp : Solution::Verdict::NoWin;
    }
    return solution;
  }

 private:
  // On true, path_ holds the whole winning order; on false, it is back to what it was on entry.
  bool Visit(const State& state) {
    if (state.result == Result::Won) return true;
    if (state.result == Result::Lost) return false;
    if (visited_.size() >= options_.maxStates) {
      gaveUp_ = true;
      return false;
    }
    // A win ends the whole search, so a state met again has either failed already or is still
    // being explored further up.
    if (!visited_.insert(state.Hash()).second) return false;

    std::vector<Child> children;
    const Board& board = model_.board();
    for (int stack : model_.Tappable(state)) {
      if (!options_.allowDocks && !FitsStraight(board, state, stack)) continue;
      // Tap changes the state it is given, so each child gets its own copy and its siblings still
      // start from the parent.
      Child child{stack, {}, 0, state};
      child.outcome = model_.Tap(child.state, stack);
      if (!child.outcome.accepted || !child.outcome.complete) continue;
      if (!options_.allowDocks && child.outcome.toDocks > 0) continue;
      if (child.state.result == Result::Lost) continue;
      if (child.state.result == Result::Won) {
        path_.push_back(stack);
        return true;
      }
      child.mobility = static_cast<int>(model_.Tappable(child.state).size());
      children.push_back(std::move(child));
    }
    // Fewest plates parked first, then most plates served, then the most stacks left to touch.
    std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
      if (a.outcome.toDocks != b.outcome.toDocks) return a.outcome.toDocks < b.outcome.toDocks;
      if (a.outcome.toTarget != b.outcome.toTarget) return a.outcome.toTarget > b.outcome.toTarget;
      return a.mobility > b.mobility;
    });
    for (Child& child : children) {
      path_.push_back(child.stack);
      if (Visit(child.state)) return true;
      path_.pop_back();
      // visited_ never shrinks, so the remaining siblings would meet the same limit.
      if (gaveUp_) return false;
    }
    return false;
  }

  const Model& model_;
  SolveOptions options_;
  std::unordered_set<std::uint64_t> visited_;
  std::vector<int> path_;
  bool gaveUp_ = false;
};

}  // namespace

Solution Solve(const Model& model, const SolveOptions& options) {
  return Search(model, options).Run();
}

Result PlayTaps(const Model& model, const std::vector<int>& taps, int* waitedPlates,
                int* peakDocked) {
  State state = model.Start();
  int waited = 0;
  int peak = 0;
  for (int stack : taps) {
    const TapOutcome outcome = model.Tap(state, stack);
    if (!outcome.accepted || !outcome.complete) {
      // Lost is kept, but a win is not reported for a tap that was refused or incomplete.
      state.result = state.result == Result::Lost ? Result::Lost : Result::Playing;
      break;
    }
    waited += outcome.toDocks;
    // Taken before the break below, so the deciding tap counts too.
    peak = std::max(peak, state.DockedPlates());
    if (state.result != Result::Playing) break;
  }
  if (waitedPlates) *waitedPlates = waited;
  if (peakDocked) *peakDocked = peak;
  return state.result;
}

}  // namespace tools
