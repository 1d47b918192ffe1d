#pragma once
// One level file taken through the whole proof: read it, check it, build its model with the docks
// its level number unlocks, solve it, replay the solution on the real game and rate it. The
// `trayfall-level solve` command, the generator and the tests all go through here.

#include <optional>
#include <string>
#include <vector>

#include "game/content/AllColors.h"
#include "game/content/ProcessedLevelData.h"
#include "game/solver/Solver.h"
#include "tools/Difficulty.h"
#include "tools/Replay.h"

namespace tools {

// The tools play on the game's model of the rules and its solver.
using namespace game::solver;

// The docks level number n unlocks: 3 below level 4, 4 up to level 8, 5 from level 9.
int UnlockedDocksFor(int levelNumber);

// The number in a level file's name ("assets/levels/12.json" is 12); nothing when it has none.
std::optional<int> LevelNumberOfFile(const std::string& path);

// The bundled palette, read once.
const game::AllColors& BundledPalette();

struct LevelProof {
  std::vector<std::string> problems;  // the file cannot be read, is unsound or cannot be built
  std::vector<std::string> warnings;  // the checker's layout advice
  int docks = 0;
  Solution solution;
  Difficulty difficulty;
  ReplayReport replay;
  bool replayed = false;

  bool proven() const { return problems.empty() && solution.won() && replayed && replay.ok(); }
};

struct ProofOptions {
  SolveOptions solve;
  int playouts = 200;
  bool replay = true;
};

// `docks` 0: the number `levelNumber` unlocks.
LevelProof ProveLevel(const std::string& fileName, const std::string& text, int levelNumber,
                      int docks = 0, const ProofOptions& options = {});

// The simulator script that plays `taps`: a settle before the first and after every tap.
std::string SolutionScript(const std::vector<int>& taps, const std::string& comment);

// Reads the "hit N" lines of a solution script.
std::vector<int> ScriptTaps(const std::string& script);

}  // namespace tools
