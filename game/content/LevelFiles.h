#pragma once
// Reading and writing the two level file formats: a baked level (ProcessedLevelData) and the
// level list (AllLevelData). Every key must be present; keys that name no field are ignored.
// A problem throws engine::JsonReadError, whose message names the file and the key path, e.g.
//   levels/12.json: allPlates[3].stackSize: expected an integer, found a string

#include <string>
#include <vector>

#include "game/content/AllLevelData.h"
#include "game/content/ProcessedLevelData.h"
#include "game/content/TextAsset.h"

namespace game {

// Also refuses counts beyond the bounds of BoardRules.h (the first one, at its key path).
ProcessedLevelData ReadProcessedLevelData(const TextAsset& file);
AllLevelData ReadAllLevelData(const TextAsset& file);

// A count of a baked level beyond what the game builds (BoardRules.h): the loader refuses the
// first, the level checker lists them all.
struct CountOutOfBounds {
  std::string path;     // e.g. "allPlates[3].stackSize"
  std::string problem;  // e.g. "2147483647 is above 64, the most a stack holds"
};
std::vector<CountOutOfBounds> CountsOutOfBounds(const ProcessedLevelData& level);

// Written levels are indented so that designers can read and diff them.
std::string WriteProcessedLevelData(const ProcessedLevelData& level, bool pretty = true);
std::string WriteAllLevelData(const AllLevelData& list, bool pretty = true);

// A level list of `count` entries named "1" to "count" and otherwise empty: enough for the game,
// which reads only the number of entries (tests and tools that bring their own level files).
std::string LevelListFor(std::size_t count);

}  // namespace game
