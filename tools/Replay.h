#pragma once
// Plays a solution on the real game, headless, and holds the model to it: after every tap has
// settled, the game's targets, docks, stacks and trays must be what the model says. The real game
// is the judge; any difference is a disagreement, reported with the tap and what differed.

#include <string>
#include <vector>

#include "game/solver/LevelModel.h"

namespace tools {

// The tools play on the game's model of the rules and its solver.
using namespace game::solver;

struct ReplayReport {
  bool won = false;                        // the game fired its win and nothing lost the level
  bool lost = false;                       // the game fired a loss
  std::vector<std::string> disagreements;  // "tap 4 (stack 12): docks: model [Red 3], game [Red 2]"
  std::vector<std::string> logProblems;    // warnings and errors the game logged

  bool ok() const { return won && disagreements.empty() && logProblems.empty(); }
};

// Builds `levelText` as level number `levelNumber` (so with the docks that number unlocks), taps
// each stack of `taps` through its HitCallback and lets the game settle after each. `model` must
// be the model of the same level with the same docks. Throws std::runtime_error when the level
// cannot be built. Safe to call from several threads: replays run one at a time.
ReplayReport ReplayOnGame(const std::string& levelText, int levelNumber, const Model& model,
                          const std::vector<int>& taps);

}  // namespace tools
