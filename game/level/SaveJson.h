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
  std::string jsonFilePath;

  void Initialize();
  void UpdateData();
  // Refreshes the snapshot and writes it under <data folder>/Data/Level <name>.json. A level name
  // that would leave the Data folder (a separator, "..", an absolute path) is refused: nothing is
  // written, an error is logged and returned.
  std::optional<std::string> SaveToJson();
  // The file a level of that name is written to, or nothing when the name is not a plain name.
  static std::optional<std::filesystem::path> LevelFilePath(const std::filesystem::path& dataFolder,
                                                            const std::string& levelName);

 private:
  std::vector<engine::Ref<Plate>> plateObjRefList;
  std::vector<engine::Ref<Tray>> trayObjRefList;
};

}  // namespace game
