#pragma once
// The snapshot of the level last built (what a replay rebuilds), and writing the current layout
// back as a baked level file.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/content/ProcessedLevelData.h"

namespace game {

class Plate;
class Tray;

class SaveJson : public engine::Component {
 public:
  ProcessedLevelData data;
  std::string jsonFilePath;  // the last file written; unchanged by a refused or failed write

  // Takes the snapshot of LevelManager::instance->levelInfo, right after a build. The lists of the
  // previous snapshot are replaced, not changed.
  void Initialize();
  // Refreshes the snapshot entries whose objects still exist from their run-time state; entries of
  // destroyed objects keep their snapshot values.
  void UpdateData();
  // A stack that stopped part-way hands its place on the board to a new stack (see
  // Plate::DetachSentPlates); the snapshot entry follows it, so a refresh reads the stack standing
  // there rather than the half that flew away.
  void ReplacePlate(const Plate* from, Plate* to);
  // Refreshes the snapshot and writes it, indented, under <data folder>/Data/Level <name>.json,
  // creating the Data folder when missing and replacing an older file. Returns nothing when the
  // file was written ("Data saved to <path>" is logged), else the error, which is also logged:
  // a level name that is not a plain file name (see LevelFilePath), an empty data folder, a
  // folder that cannot be created or a file that cannot be written. Nothing is written then.
  std::optional<std::string> SaveToJson();
  // The file a level of that name is written to, or nothing when the name could leave the Data
  // folder or make an unusable name: empty, a '/' or '\\', "..", an absolute path, a NUL or other
  // control character.
  static std::optional<std::filesystem::path> LevelFilePath(const std::filesystem::path& dataFolder,
                                                            const std::string& levelName);

 private:
  std::vector<engine::Ref<Plate>> plateObjRefList;
  std::vector<engine::Ref<Tray>> trayObjRefList;
};

}  // namespace game
