#pragma once
// Reading and writing the two level file formats: a baked level (ProcessedLevelData) and the
// level list (AllLevelData). Every key must be present; keys that name no field are ignored.
// A problem throws engine::JsonReadError, whose message names the file and the key path, e.g.
//   levels/12.json: allPlates[3].stackSize: expected an integer, found a string

#include <string>

#include "game/content/AllLevelData.h"
#include "game/content/ProcessedLevelData.h"
#include "game/content/TextAsset.h"

namespace game {

ProcessedLevelData ReadProcessedLevelData(const TextAsset& file);
AllLevelData ReadAllLevelData(const TextAsset& file);

// Written levels are indented so that designers can read and diff them.
std::string WriteProcessedLevelData(const ProcessedLevelData& level, bool pretty = true);
std::string WriteAllLevelData(const AllLevelData& list, bool pretty = true);

// A level list of `count` entries named "1" to "count" and otherwise empty: enough for the game,
// which reads only the number of entries (tests and tools that bring their own level files).
std::string LevelListFor(std::size_t count);

}  // namespace game
