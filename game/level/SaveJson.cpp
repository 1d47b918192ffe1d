/*
 * Keeps a level's layout as plain data beside two lists of references to the live stacks and trays
 * it was read from, and turns that data into a level file. Entry i of the data's plates belongs to
 * entry i of the plate list, and trays pair up the same way; the refresh finds its objects by
 * these positions alone. Targets have no such list, so a save writes them as they stood at the
 * snapshot.
 */
#include "game/level/SaveJson.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "engine/storage/TextFile.h"
#include "game/board/Plate.h"
#include "game/board/Tray.h"
#include "game/content/LevelFiles.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"

namespace game {

void SaveJson::Initialize() {
  plateObjRefList.clear();
  trayObjRefList.clear();
  LevelManager* manager = LevelManager::instance;
  // Leaving here keeps the older data but with empty lists, so a later UpdateData finds nothing to
  // pair and changes nothing.
  if (!manager || !manager->levelInfo) return;
  const LevelInfo& info = *manager->levelInfo;

  ProcessedLevelData snapshot;
  snapshot.levelNumber = info.levelNumber;
  snapshot.boxSize = info.boxSize;
  snapshot.stackSize = info.stackSize;
  snapshot.matchQuantity = info.matchQuantity;
  for (auto& plate : info.allPlates) {
    // An empty reference is skipped on both sides, which keeps the positions in step: from A,
    // empty, B both lists get A and B, with B at index 1.
    if (!plate) continue;
    snapshot.allPlates.push_back({plate->plateInfo.color, plate->plateInfo.stackSize,
                                  plate->plateInfo.isMystery, plate->isTwin});
    plateObjRefList.push_back(plate);
  }
  for (auto& target : info.allTargets) {
    if (!target) continue;
    snapshot.allTargets.push_back({target->targetData.color, target->targetData.quantity});
  }
  for (auto& tray : info.allTrays) {
    if (!tray) continue;
    snapshot.allTrays.push_back(
        {tray->trayData.idx, tray->transform()->localPosition(), tray->isMystery});
    trayObjRefList.push_back(tray);
  }
  // A fresh record: a build reading the old one (a replay) keeps what it read.
  data = std::move(snapshot);
}

void SaveJson::UpdateData() {
  for (std::size_t i = 0; i < data.allPlates.size() && i < plateObjRefList.size(); ++i) {
    Plate* plate = plateObjRefList[i].get();
    if (!plate) continue;
    PlateInfo& entry = data.allPlates[i];
    // The stack size stays the snapshot's. The right side is built in full before the assignment,
    // so it still reads the old entry.
    entry = {plate->colorInfo, entry.stackSize, plate->isMystery, plate->isTwin};
  }
  for (std::size_t i = 0; i < data.allTrays.size() && i < trayObjRefList.size(); ++i) {
    Tray* tray = trayObjRefList[i].get();
    if (!tray) continue;
    TrayData& entry = data.allTrays[i];
    entry = {entry.idx, tray->transform()->localPosition(), tray->isMystery};
  }
}

void SaveJson::ReplacePlate(const Plate* from, Plate* to) {
  for (auto& entry : plateObjRefList) {
    // The reference is swapped in place, so its index, and with it the paired data entry, stays
    // the same.
    if (entry.get() == from) entry = to;
  }
}

std::optional<std::filesystem::path> SaveJson::LevelFilePath(
    const std::filesystem::path& dataFolder, const std::string& levelName) {
  // Two dots are refused anywhere in the name, so "a..b" fails too, while "12" ends up as
  // Data/Level 12.json.
  if (levelName.empty() || levelName.find("..") != std::string::npos) return std::nullopt;
  for (char c : levelName) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return std::nullopt;
  }
  // Without separators a name cannot be absolute on POSIX; this also catches "C:" style roots.
  const std::filesystem::path file("Level " + levelName + ".json");
  if (file.has_root_path() || file.is_absolute()) return std::nullopt;
  return dataFolder / "Data" / file;
}

namespace {

std::optional<std::string> Fail(std::string text) {
  text = "Levels: " + text;
  engine::Log::Error(text);
  return text;
}

}  // namespace

std::optional<std::string> SaveJson::SaveToJson() {
  // Runs ahead of the checks, so even a refused save leaves the data refreshed.
  UpdateData();
  const std::string dataFolder = engine::Services::Application().DataPath();
  if (dataFolder.empty())
    return Fail("cannot save level \"" + data.levelNumber +
                "\": the application has no data folder");
  const auto path = LevelFilePath(dataFolder, data.levelNumber);
  if (!path) {
    return Fail("cannot save level \"" + data.levelNumber +
                "\": its name is not a plain file name (empty, a path separator, \"..\" or a "
                "control character)");
  }
  std::error_code error;
  // With an error code passed in, a failure is reported through it instead of thrown, and a folder
  // that already exists is no error.
  std::filesystem::create_directories(path->parent_path(), error);
  if (error) return Fail("cannot create " + path->parent_path().string() + ": " + error.message());

  const std::string text = WriteProcessedLevelData(data, true);
  if (!engine::WriteTextFile(path->string(), text)) return Fail("cannot write " + path->string());
  jsonFilePath = path->string();
  engine::Log::Info("Data saved to " + jsonFilePath);
  return std::nullopt;
}

}  // namespace game
