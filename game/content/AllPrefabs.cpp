/*
 * Picks the first source that covers the index: levels already read, then pack lines, then the
 * level's own file.
 */
#include "game/content/AllPrefabs.h"

#include "game/content/LevelFiles.h"

namespace game {

ProcessedLevelData AllPrefabs::Level(std::size_t index) const {
  if (index < processedLevels.size()) return processedLevels[index];
  if (index < packedLevels.size()) return ReadPackLine(levelPackName, packedLevels[index]);
  return ReadProcessedLevelData(processedLevelDataFiles.at(index));
}

}  // namespace game
