#pragma once
// Finds a winning order of taps on the model of a level (LevelModel.h), or proves that none
// exists: a depth-first search over the states at rest between taps, each state visited once
// (hashed), trying first the taps that send the fewest plates into docks. A move is a tap on a
// stack that the player can touch and whose plates (and its twin's) all find a place: taps that
// leave part of a stack behind are not tried.

#include <cstdint>
#include <vector>

#include "tools/LevelModel.h"

namespace tools {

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

Solution Solve(const Model& model, const SolveOptions& options = {});

// Plays the taps on the model from the start; fills waitedPlates and peakDocked. Answers the
// result after the last tap (Playing when a tap was refused or left plates behind).
Result PlayTaps(const Model& model, const std::vector<int>& taps, int* waitedPlates = nullptr,
                int* peakDocked = nullptr);

}  // namespace tools
