/*
 * Prepares the two things the game needs to open one level text under a chosen number: the content
 * and the saved progress. Both must be given the same number, or the progress points at a level
 * other than the last one the content holds.
 */
#include "tools/GameAtLevel.h"

#include <vector>

#include "engine/storage/JsonValue.h"
#include "game/content/LevelFiles.h"
#include "game/progress/UserProfileConstant.h"

namespace tools {

std::unique_ptr<game::GameContent> ContentAtLevel(const std::string& levelText, int levelNumber) {
  std::vector<game::TextAsset> files;
  // Files count from 1: number 3 gives level1.json to level3.json, each with the same text.
  for (int i = 1; i <= levelNumber; ++i)
    files.push_back({"level" + std::to_string(i) + ".json", levelText});
  return game::GameContent::FromTexts(
      std::move(files),
      {"level_list.json", game::LevelListFor(static_cast<std::size_t>(levelNumber))});
}

void StartAtLevel(engine::KeyValueStore& store, int levelNumber, bool mechanicsUnlocked) {
  engine::Json progress = {{"_currentLevel", levelNumber},
                           {"_currentLevelWithoutHardCount", levelNumber},
                           {"_tutorialProgress", 100},
                           {"_levelProgressList", engine::Json::array()},
                           {"_mysteryPlateUnlocked", mechanicsUnlocked},
                           {"_mysteryTrayUnlocked", mechanicsUnlocked},
                           {"_twinPlateUnlocked", mechanicsUnlocked}};
  // This replaces the whole saved progress under the key.
  store.SetString(game::UserProfileConstant::KeyUserProgress, progress.dump());
}

}  // namespace tools
