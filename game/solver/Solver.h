#pragma once
// Finds a winning order of taps on the model of a level (LevelModel.h), or proves that none
// exists: a depth-first search over the states at rest between taps, each state visited once
// (hashed), trying first the taps that send the fewest plates into docks. A move is a tap on a
// stack that the player can touch and whose plates (and its twin's) all find a place: taps that
// leave part of a stack behind are not tried.
//
// The search can run at once (Solve) or a few states at a time (SolveInSteps), so that a frame
// loop can spread it over frames; both visit the same states in the same order and answer alike.

#include <cstdint>
#include <vector>

#include "game/solver/BuriedTargets.h"
#include "game/solver/LevelModel.h"

namespace game::solver {

struct SolveOptions {
  std::uint64_t maxStates = 3'000'000;  // states visited before the search gives up
  bool allowDocks = true;               // false: no plate may wait in a dock
  // Drops, unexpanded, every board on which the next targets provably cannot be served
  // (BuriedTargets.h). Such a board has no winning order, so the verdict and the winning order
  // found stay as without it; only the states visited (and so what a budget of states reaches)
  // change. The hint turns it on; the level proofs keep the plain search and its figures.
  bool pruneBuriedTargets = false;
  // Counts as one the boards that differ only in the order of the regular docks holding different
  // colours (see DockOrderFreeHash in Solver.cpp for why they play alike): a board met again up
  // to that order has been searched without a win already. The verdict and the winning order stay
  // as without it; only the states visited change, so the level proofs keep it off.
  bool mergeDockOrders = false;
};

struct Solution {
  enum class Verdict { Won, NoWin, GaveUp };
  Verdict verdict = Verdict::GaveUp;
  std::vector<int> taps;     // stack indices, in order; empty unless Won
  int waitedPlates = 0;      // plates that went into a dock along the taps
  int peakDocked = 0;        // most plates waiting in docks at once along the taps
  std::uint64_t states = 0;  // states visited

  bool won() const { return verdict == Verdict::Won; }
};

// The search from one state, advanced a budget of states at a time. The model must outlive it.
// A start that is already won answers Won with no taps; one already lost answers NoWin.
class SolveInSteps {
 public:
  SolveInSteps(const Model& model, State start, const SolveOptions& options = {});

  // Visits up to `states` more states (at least one); answers whether the search has finished.
  bool Step(std::uint64_t states);
  bool done() const { return done_; }
  // The answer once done(); before that a GaveUp with the states visited so far. waitedPlates
  // and peakDocked count from the start state.
  const Solution& solution() const { return solution_; }

 private:
  struct Child {
    int stack = 0;
    TapOutcome outcome;
    int mobility = 0;
    State state;
  };
  // The moves from one state on the path, in the order they are tried. Frames deeper than the
  // path are kept with their children, whose room the next state at that depth reuses.
  struct Frame {
    std::vector<Child> children;
    std::vector<std::uint16_t> order;  // indices into children, in trying order
    std::size_t next = 0;
  };
  // The states visited, by their hash: open addressing, 0 standing for an empty place.
  class Visited {
   public:
    // False when the key was there already.
    bool Insert(std::uint64_t key);
    std::size_t size() const { return size_; }
    void Release();

   private:
    std::vector<std::uint64_t> places_;
    std::size_t size_ = 0;
  };
  enum class Entered { Won, Dead, Expanded };
  Entered Enter(const State& state);
  void Finish(Solution::Verdict verdict);

  const Model& model_;
  SolveOptions options_;
  State start_;
  Visited visited_;
  std::vector<Frame> frames_;  // frames_[0..depth_) are the path's
  std::size_t depth_ = 0;
  std::vector<int> path_;
  std::vector<int> tappable_;
  std::vector<Dock> sortedDocks_;
  BuriedTargets buried_;
  bool started_ = false;
  bool gaveUp_ = false;
  bool done_ = false;
  Solution solution_;
};

// The whole search from the level's start, or from `start`.
Solution Solve(const Model& model, const SolveOptions& options = {});
Solution Solve(const Model& model, const State& start, const SolveOptions& options);

// Plays the taps on the model from the start (or from `from`); fills waitedPlates and peakDocked.
// Answers the result after the last tap (Playing when a tap was refused or left plates behind).
Result PlayTaps(const Model& model, const std::vector<int>& taps, int* waitedPlates = nullptr,
                int* peakDocked = nullptr);
Result PlayTapsFrom(const Model& model, State from, const std::vector<int>& taps,
                    int* waitedPlates = nullptr, int* peakDocked = nullptr);

// The boards a player tapping at random meets: from the level's start, up to `taps` taps each
// chosen from `seed` among the stacks whose tap places every plate without losing, the board after
// each of them while the level is still in play. The same seed gives the same boards on every
// build (the choice takes the generator's raw output, no distribution of the library's own).
std::vector<State> RandomPlayout(const Model& model, std::uint32_t seed, int taps);

}  // namespace game::solver
