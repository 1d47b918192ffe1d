#pragma once
// The level designer's check of a baked level: whether the level build can lay it out as written
// and the targets can use up its plates, and a one-line summary of what it holds. Pure: it looks
// only at the level and the palette, and builds no scene.
//
// Problems make a level unsound (the build would misplace stacks, draw magenta, leave a twin
// single or a target unserved). Warnings point at layouts the game plays but that may leave
// stacks gray longer than meant; they do not make a level unsound.

#include <string>
#include <vector>

#include "game/content/AllColors.h"
#include "game/content/ProcessedLevelData.h"
#include "game/content/TextAsset.h"
#include "game/scene/SceneTuning.h"

namespace game {

struct LevelProblem {
  std::string path;     // key path in the file, e.g. "allPlates[3].stackSize"; "" = the whole file
  std::string message;  // e.g. "0 is below 1"

  std::string Text() const { return path.empty() ? message : path + ": " + message; }
  bool operator==(const LevelProblem&) const = default;
};

struct LevelCheckResult {
  std::string summary;                 // one line; empty when the file could not be read
  std::vector<LevelProblem> problems;  // every problem found, in file order
  std::vector<LevelProblem> warnings;  // layout advice; does not affect sound()

  bool sound() const { return problems.empty(); }
};

// Checks a level read from a file. `tuning` gives the tray geometry the cover test uses and the
// slots of a rack.
LevelCheckResult CheckLevel(const ProcessedLevelData& level, const AllColors& palette,
                            const SceneTuning& tuning = SceneTuning{});

// Reads `file` as a baked level and checks it. A file that does not read as one, or whose name
// the level folder refuses (NumberOfLevelFile), gives a single problem at the key path the reader
// names, and no summary.
LevelCheckResult CheckLevelFile(const TextAsset& file, const AllColors& palette,
                                const SceneTuning& tuning = SceneTuning{});

}  // namespace game
