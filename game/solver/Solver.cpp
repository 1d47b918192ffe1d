#include "game/solver/Solver.h"

#include <algorithm>
#include <limits>

namespace game::solver {
namespace {

// Without docks only a stack whose plates (with its twin's) all fit the current target can be
// played; ruling the others out before trying them keeps that search small.
bool FitsStraight(const Board& board, const State& state, int stack) {
  if (state.target >= static_cast<int>(board.targets.size())) return false;
  const auto& info = board.stacks[static_cast<std::size_t>(stack)];
  if (info.color != board.targets[static_cast<std::size_t>(state.target)]) return false;
  int plates = state.plates[static_cast<std::size_t>(stack)];
  if (info.twin >= 0) plates += state.plates[static_cast<std::size_t>(info.twin)];
  return plates <= board.targetPlates - state.filled;
}

}  // namespace

SolveInSteps::SolveInSteps(const Model& model, State start, const SolveOptions& options)
    : model_(model), options_(options), start_(std::move(start)) {}

// One state reached: judged, counted, and its moves laid out in the order they are tried. A move
// that wins at once ends the search without a frame of its own.
SolveInSteps::Entered SolveInSteps::Enter(const State& state) {
  if (state.result == Result::Won) return Entered::Won;
  if (state.result == Result::Lost) return Entered::Dead;
  if (visited_.size() >= options_.maxStates) {
    gaveUp_ = true;
    return Entered::Dead;
  }
  if (!visited_.insert(state.Hash()).second) return Entered::Dead;

  Frame frame;
  const Board& board = model_.board();
  for (int stack : model_.Tappable(state)) {
    if (!options_.allowDocks && !FitsStraight(board, state, stack)) continue;
    Child child{stack, {}, 0, state};
    child.outcome = model_.Tap(child.state, stack);
    if (!child.outcome.accepted || !child.outcome.complete) continue;
    if (!options_.allowDocks && child.outcome.toDocks > 0) continue;
    if (child.state.result == Result::Lost) continue;
    if (child.state.result == Result::Won) {
      path_.push_back(stack);
      return Entered::Won;
    }
    child.mobility = static_cast<int>(model_.Tappable(child.state).size());
    frame.children.push_back(std::move(child));
  }
  // Fewest plates parked first, then most plates served, then the most stacks left to touch.
  std::stable_sort(frame.children.begin(), frame.children.end(),
                   [](const Child& a, const Child& b) {
                     if (a.outcome.toDocks != b.outcome.toDocks)
                       return a.outcome.toDocks < b.outcome.toDocks;
                     if (a.outcome.toTarget != b.outcome.toTarget)
                       return a.outcome.toTarget > b.outcome.toTarget;
                     return a.mobility > b.mobility;
                   });
  frames_.push_back(std::move(frame));
  return Entered::Expanded;
}

void SolveInSteps::Finish(Solution::Verdict verdict) {
  done_ = true;
  solution_.verdict = verdict;
  solution_.states = visited_.size();
  if (verdict == Solution::Verdict::Won) {
    solution_.taps = path_;
    PlayTapsFrom(model_, start_, path_, &solution_.waitedPlates, &solution_.peakDocked);
  }
  frames_.clear();
  frames_.shrink_to_fit();
  visited_ = {};
}

bool SolveInSteps::Step(std::uint64_t states) {
  if (done_) return true;
  const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - visited_.size();
  const std::uint64_t until = visited_.size() + std::clamp<std::uint64_t>(states, 1, room);
  if (!started_) {
    started_ = true;
    const Entered entered = Enter(start_);
    if (entered != Entered::Expanded) {
      Finish(entered == Entered::Won
                 ? Solution::Verdict::Won
                 : (gaveUp_ ? Solution::Verdict::GaveUp : Solution::Verdict::NoWin));
      return true;
    }
  }
  // The frames stand for the recursion of a plain depth-first search: frame k holds the moves
  // from the state that path_[0..k) leads to.
  while (!frames_.empty()) {
    if (visited_.size() >= until) {
      solution_.states = visited_.size();
      return false;
    }
    Frame& top = frames_.back();
    if (top.next == top.children.size()) {
      frames_.pop_back();
      if (!frames_.empty()) path_.pop_back();
      continue;
    }
    // Taken out of the frame, which the next Enter may move.
    Child& child = top.children[top.next++];
    path_.push_back(child.stack);
    const State state = std::move(child.state);
    switch (Enter(state)) {
      case Entered::Won:
        Finish(Solution::Verdict::Won);
        return true;
      case Entered::Dead:
        path_.pop_back();
        if (gaveUp_) {
          Finish(Solution::Verdict::GaveUp);
          return true;
        }
        break;
      case Entered::Expanded:
        break;
    }
  }
  Finish(gaveUp_ ? Solution::Verdict::GaveUp : Solution::Verdict::NoWin);
  return true;
}

Solution Solve(const Model& model, const SolveOptions& options) {
  return Solve(model, model.Start(), options);
}

Solution Solve(const Model& model, const State& start, const SolveOptions& options) {
  SolveInSteps search(model, start, options);
  search.Step(std::numeric_limits<std::uint64_t>::max());
  return search.solution();
}

Result PlayTaps(const Model& model, const std::vector<int>& taps, int* waitedPlates,
                int* peakDocked) {
  return PlayTapsFrom(model, model.Start(), taps, waitedPlates, peakDocked);
}

Result PlayTapsFrom(const Model& model, State state, const std::vector<int>& taps,
                    int* waitedPlates, int* peakDocked) {
  int waited = 0;
  int peak = 0;
  for (int stack : taps) {
    const TapOutcome outcome = model.Tap(state, stack);
    if (!outcome.accepted || !outcome.complete) {
      state.result = state.result == Result::Lost ? Result::Lost : Result::Playing;
      break;
    }
    waited += outcome.toDocks;
    peak = std::max(peak, state.DockedPlates());
    if (state.result != Result::Playing) break;
  }
  if (waitedPlates) *waitedPlates = waited;
  if (peakDocked) *peakDocked = peak;
  return state.result;
}

}  // namespace game::solver
