#include "game/scene/GameContent.h"

#include "game/content/BoardRules.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/storage/TextFile.h"

#include "game/content/LevelPack.h"
#include "game/scene/Prefabs.h"

#ifndef TRAYFALL_ASSETS_DIR
#define TRAYFALL_ASSETS_DIR "assets"
#endif

namespace game {
namespace fs = std::filesystem;

std::optional<std::string> ReadTextFile(const std::string& path) {
  return engine::ReadTextFile(path);
}

std::string GameContent::DefaultAssetsDir() {
  if (const char* env = std::getenv("TRAYFALL_ASSETS")) return env;
  return TRAYFALL_ASSETS_DIR;
}

GameContentPaths GameContentPaths::Bundled() {
  std::string root = GameContent::DefaultAssetsDir();
  return {root + "/levels", root + "/levels/level_list.json", root + "/palette.json",
          root + "/tuning.json"};
}

std::vector<TextAsset> GameContent::ReadLevelFolder(const std::string& dir) {
  std::vector<std::pair<long, fs::path>> numbered;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::string stem = entry.path().stem().string();
    auto digit =
        std::find_if(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digit == stem.end()) continue;
    auto end = std::find_if(digit, stem.end(), [](char c) { return c < '0' || c > '9'; });
    numbered.emplace_back(std::stol(std::string(digit, end)), entry.path());
  }
  if (error) throw std::runtime_error(dir + ": cannot list the level folder: " + error.message());
  // The web page packs the numbered files into one compact file (LevelPack.h).
  if (numbered.empty()) {
    const std::string pack = dir + "/" + kLevelPackName;
    if (auto text = ReadTextFile(pack)) return ReadLevelPack({pack, *text}, dir);
  }
  std::sort(numbered.begin(), numbered.end());
  std::vector<TextAsset> files;
  for (auto& [n, path] : numbered) {
    auto text = ReadTextFile(path.string());
    if (!text) throw std::runtime_error(path.string() + ": cannot be read");
    files.push_back({path.string(), *text});
  }
  return files;
}

namespace {

TextAsset ReadAsset(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) throw std::runtime_error(path + ": cannot be read");
  return {path, *text};
}

}  // namespace

std::unique_ptr<GameContent> GameContent::Load(const GameContentPaths& paths) {
  auto levelFiles = ReadLevelFolder(paths.levelsDir);
  if (levelFiles.empty()) throw std::runtime_error(paths.levelsDir + ": holds no level files");
  return FromTexts(std::move(levelFiles), ReadAsset(paths.levelListFile), paths);
}

SceneTuning ReadSceneTuning(const TextAsset& file) {
  SceneTuning tuning;
  engine::FromJsonText(file.text, tuning, {file.name, engine::MissingKeys::KeepDefault});
  // Counts make objects: the scene builds every rack slot and dock place they ask for.
  const struct {
    const char* key;
    int value;
    int most;
  } counts[] = {{"rackSlots", tuning.rackSlots, static_cast<int>(kMaxTargetPlates)},
                {"dockCount", tuning.dockCount, kMaxDockCount},
                {"dockPlaces", tuning.dockPlaces, kMaxDockPlaces}};
  for (const auto& count : counts) {
    if (count.value > count.most) {
      throw engine::JsonReadError(file.name, count.key,
                                  std::to_string(count.value) + " is above " +
                                      std::to_string(count.most) + ", the most the scene builds");
    }
  }
  return tuning;
}

std::unique_ptr<GameContent> GameContent::FromTexts(std::vector<TextAsset> levelFiles,
                                                    TextAsset levelList,
                                                    const GameContentPaths& paths) {
  auto content = std::make_unique<GameContent>();
  content->palette = AllColors::Load(ReadAsset(paths.paletteFile));
  if (!paths.tuningFile.empty()) {
    if (auto text = ReadTextFile(paths.tuningFile))
      content->tuning = ReadSceneTuning({paths.tuningFile, *text});
  }
  content->prefabs.processedLevelDataFiles = std::move(levelFiles);
  content->prefabs.levelDataJson = std::move(levelList);
  content->materials = PrefabMaterials::Create();
  content->BuildTemplates();
  return content;
}

void GameContent::BuildTemplates() {
  prefabs.platePrefab = Prefabs::Plate(&tuning, &materials);
  prefabs.trayPrefab = Prefabs::Tray(&tuning, &materials);
  prefabs.rackPrefab = Prefabs::Rack(&tuning, &materials);
  prefabs.questionMarkPrefab = Prefabs::QuestionMark();
  prefabs.twinConnectorPrefab = Prefabs::TwinConnector(&materials);
}

}  // namespace game
