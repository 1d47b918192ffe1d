#pragma once
// Reading and writing the two level file formats: a baked level (ProcessedLevelData) and the
// level list (AllLevelData). Every key must be present; keys that name no field are ignored.
// A problem throws engine::JsonReadError, whose message names the file and the key path, e.g.
//   levels/12.json: allPlates[3].stackSize: expected an integer, found a string

#include <cstdint>
#include <string>
#include <vector>

#include "game/content/AllLevelData.h"
#include "game/content/ProcessedLevelData.h"
#include "game/content/TextAsset.h"

namespace game {

// Also refuses counts beyond the bounds of BoardRules.h (the first one, at its key path), and a
// stackSize or matchQuantity below 1 (targets of no places: a level never won nor lost).
ProcessedLevelData ReadProcessedLevelData(const TextAsset& file);
// The same refusals for a level read some other way (the page's level pack): throws
// engine::JsonReadError naming `fileName` and the key path.
void CheckProcessedLevelData(const ProcessedLevelData& level, const std::string& fileName);
AllLevelData ReadAllLevelData(const TextAsset& file);

// A count of a baked level beyond what the game builds (BoardRules.h): the loader refuses the
// first, the level checker lists them all.
struct CountOutOfBounds {
  std::string path;     // e.g. "allPlates[3].stackSize"
  std::string problem;  // e.g. "2147483647 is above 64, the most a stack holds"
};
std::vector<CountOutOfBounds> CountsOutOfBounds(const ProcessedLevelData& level);

// The level folder orders its files by the first run of digits in their names ("12.json",
// "level 12.json"); a name without digits is not a level file. A number above this many is refused:
// no level counter reaches it.
inline constexpr std::int64_t kMaxLevelFileNumber = 1'000'000'000;
struct LevelFileNumber {
  bool isLevelFile = false;  // the name holds digits
  std::int64_t number = 0;
  std::string problem;  // e.g. "the number in the file name, 99999999999999999999, is above ..."
};
// `path` may include folders; only the file name's stem counts.
LevelFileNumber NumberOfLevelFile(const std::string& path);

// Written levels are indented so that designers can read and diff them.
std::string WriteProcessedLevelData(const ProcessedLevelData& level, bool pretty = true);
std::string WriteAllLevelData(const AllLevelData& list, bool pretty = true);

// A level list of `count` entries named "1" to "count" and otherwise empty: enough for the game,
// which reads only the number of entries (tests and tools that bring their own level files).
std::string LevelListFor(std::size_t count);

}  // namespace game
