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
#include <unordered_set>
#include <vector>

#include "game/solver/LevelModel.h"

namespace game::solver {

struct SolveOptions {
  std::uint64_t maxStates = 3'000'000;  // states visited before the search gives up
  bool allowDocks = true;               // false: no plate may wait in a dock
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
  struct Frame {
    std::vector<Child> children;
    std::size_t next = 0;
  };
  enum class Entered { Won, Dead, Expanded };

  Entered Enter(const State& state);
  void Finish(Solution::Verdict verdict);

  const Model& model_;
  SolveOptions options_;
  State start_;
  std::unordered_set<std::uint64_t> visited_;
  std::vector<Frame> frames_;
  std::vector<int> path_;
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

}  // namespace game::solver
