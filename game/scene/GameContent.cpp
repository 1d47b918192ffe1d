/*
 * Loads what a scene is built from into one GameContent. Load gathers the level texts, from
 * numbered files or from a single pack, and hands them to FromTexts, which reads the palette,
 * tuning and strings, creates the materials and builds the templates last, because they are given
 * pointers to the tuning and materials. Levels decoded or split from a pack bypass FromTexts: they
 * wait in a temporary AllPrefabs and are moved into the content afterwards. A required file that
 * cannot be read, or a refused value, ends the load with an exception.
 */
#include "game/scene/GameContent.h"

#include "game/content/BoardRules.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/storage/NumberText.h"
#include "engine/storage/TextFile.h"
#include "game/content/LevelFiles.h"
#include "game/content/LevelPack.h"
#include "game/content/Strings.h"
#include "game/scene/Prefabs.h"

#ifndef TRAYFALL_ASSETS_DIR
// Used when the build defines no folder; being relative, it is resolved against the working
// directory.
#define TRAYFALL_ASSETS_DIR "assets"
#endif

namespace game {

std::optional<std::string> ReadTextFile(const std::string& path) {
  return engine::ReadTextFile(path);
}

std::string GameContent::DefaultAssetsDir() { return TRAYFALL_ASSETS_DIR; }

GameContentPaths GameContentPaths::Bundled() { return In(GameContent::DefaultAssetsDir()); }

GameContentPaths GameContentPaths::In(const std::string& root) {
  // The values follow the field order of GameContentPaths, so reordering its fields means
  // reordering these. The level list lies inside the levels folder, which is why ReadLevelFiles
  // has to tell level files from other .json files.
  return {root + "/levels", root + "/levels/level_list.json", root + "/palette.json",
          root + "/tuning.json", root + "/strings"};
}

namespace {

// The level files of a folder. Where the folder holds the page's level pack instead and `into`
// is given, the levels go there (read, or only split into lines when `whenBuilt`) and the files
// come back with their names only.
std::vector<TextAsset> ReadLevelFiles(const std::string& dir, AllPrefabs* into, bool whenBuilt) {
  std::vector<std::pair<std::int64_t, std::string>> numbered;
  std::string error;
  const auto names = engine::ListFolderFiles(dir, error);
  if (!names) throw std::runtime_error(dir + ": cannot list the level folder: " + error);
  for (const std::string& name : *names) {
    const std::string path = engine::JoinPath(dir, name);
    if (engine::PathExtension(path) != ".json") continue;
    const LevelFileNumber number = NumberOfLevelFile(path);
    if (!number.isLevelFile) continue;
    // A level file whose number cannot be used stops the load; skipping it would shift the place
    // of each later level.
    if (!number.problem.empty()) throw std::runtime_error(path + ": " + number.problem);
    numbered.emplace_back(number.number, path);
  }
  // The web page packs the numbered files into one compact file (LevelPack.h).
  if (numbered.empty()) {
    // The pack is looked for only when the folder has no numbered file, so loose level files take
    // precedence over it.
    const std::string pack = dir + "/" + kLevelPackName;
    if (auto text = ReadTextFile(pack)) {
      // With nowhere to put decoded levels, the caller gets the pack's levels as text assets
      // instead.
      if (!into) return ReadLevelPack({pack, *text}, dir);
      std::vector<TextAsset> files;
      if (whenBuilt) {
        into->levelPackName = pack;
        into->packedLevels = SplitLevelPack({pack, *text}, dir);
        // The files get empty texts but keep the order of the pack lines, so an index means the
        // same level in both lists.
        for (const PackLine& line : into->packedLevels) files.push_back({line.name, {}});
        return files;
      }
      // Every level is decoded now. Each pass appends one name and one level, which keeps files
      // and processedLevels in step.
      for (PackedLevel& level : ReadLevelPackLevels({pack, *text}, dir)) {
        files.push_back({std::move(level.name), {}});
        into->processedLevels.push_back(std::move(level.level));
      }
      return files;
    }
  }
  // Pairs sort by number first and path second, so "10.json" comes after "2.json", which sorting
  // by name would reverse. Equal numbers end up side by side, so comparing neighbours below finds
  // every duplicate.
  std::sort(numbered.begin(), numbered.end());
  // "01.json" beside "1.json" would take one place and shift every later level by one.
  for (std::size_t i = 1; i < numbered.size(); ++i) {
    if (numbered[i].first != numbered[i - 1].first) continue;
    throw std::runtime_error(numbered[i - 1].second + " and " + numbered[i].second +
                             ": two level files with the number " +
                             std::to_string(numbered[i].first));
  }
  std::vector<TextAsset> files;
  for (auto& [n, path] : numbered) {
    auto text = ReadTextFile(path);
    // A file that was listed but cannot be opened is an error, since leaving it out would move
    // later levels up a place.
    if (!text) throw std::runtime_error(path + ": cannot be read");
    files.push_back({path, *text});
  }
  return files;
}

TextAsset ReadAsset(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) throw std::runtime_error(path + ": cannot be read");
  return {path, *text};
}

}  // namespace

std::vector<TextAsset> GameContent::ReadLevelFolder(const std::string& dir) {
  return ReadLevelFiles(dir, nullptr, false);
}

std::unique_ptr<GameContent> GameContent::Load(const GameContentPaths& paths,
                                               LevelReading reading) {
  // FromTexts creates the content itself, so pack levels need a place to wait until it returns.
  AllPrefabs packed;
  auto levelFiles = ReadLevelFiles(paths.levelsDir, &packed, reading == LevelReading::WhenBuilt);
  if (levelFiles.empty()) throw std::runtime_error(paths.levelsDir + ": holds no level files");
  auto content = FromTexts(std::move(levelFiles), ReadAsset(paths.levelListFile), paths);
  // Moved field by field: assigning the whole of `packed` would wipe the templates and texts
  // FromTexts has just put in prefabs. For a folder of loose files these three are empty.
  content->prefabs.processedLevels = std::move(packed.processedLevels);
  content->prefabs.levelPackName = std::move(packed.levelPackName);
  content->prefabs.packedLevels = std::move(packed.packedLevels);
  return content;
}

SceneTuning ReadSceneTuning(const TextAsset& file) {
  SceneTuning tuning;
  // The struct already holds the built-in values, and a key missing from the text leaves its value
  // alone.
  engine::FromJsonText(file.text, tuning, {file.name, engine::MissingKeys::KeepDefault});
  // Counts make objects: the scene builds every rack slot and dock place they ask for.
  const struct {
    const char* key;
    int value;
    int most;
  } counts[] = {{"rackSlots", tuning.rackSlots, static_cast<int>(kMaxTargetPlates)},
                {"dockCount", tuning.dockCount, kMaxDockCount},
                {"dockPlaces", tuning.dockPlaces, kMaxDockPlaces}};
  // The first count out of range is the one reported: a dockCount of 17 fails against 16, and a
  // count of 0 fails the lower check.
  for (const auto& count : counts) {
    if (count.value > count.most) {
      throw engine::JsonReadError(file.name, count.key,
                                  std::to_string(count.value) + " is above " +
                                      std::to_string(count.most) + ", the most the scene builds");
    }
    // No rack slot: no target fits; no dock or dock place: no plate can wait.
    if (count.value < 1)
      throw engine::JsonReadError(file.name, count.key,
                                  std::to_string(count.value) + " is below 1");
  }
  // Values with which nothing can be seen or nothing stays on screen.
  const auto number = [](float value) { return engine::FormatG(value); };
  // Written as a negated comparison so that a NaN, for which every comparison is false, is refused
  // too. The next two checks use the same form.
  if (!(tuning.cameraOrthographicSize > 0.0f)) {
    throw engine::JsonReadError(file.name, "cameraOrthographicSize",
                                number(tuning.cameraOrthographicSize) + " is not above 0");
  }
  if (!(tuning.cameraFieldOfView > 0.0f && tuning.cameraFieldOfView < 180.0f)) {
    throw engine::JsonReadError(
        file.name, "cameraFieldOfView",
        number(tuning.cameraFieldOfView) + " is not between 0 and 180 degrees");
  }
  // Zero is accepted here, unlike for the camera size.
  if (!(tuning.effectLifetime >= 0.0f)) {
    throw engine::JsonReadError(file.name, "effectLifetime",
                                number(tuning.effectLifetime) + " is below 0");
  }
  return tuning;
}

std::unique_ptr<GameContent> GameContent::FromTexts(std::vector<TextAsset> levelFiles,
                                                    TextAsset levelList,
                                                    const GameContentPaths& paths) {
  auto content = std::make_unique<GameContent>();
  content->palette = AllColors::Load(ReadAsset(paths.paletteFile));
  if (!paths.tuningFile.empty()) {
    // A tuning file that cannot be opened leaves the built-in values without an error, but one
    // that opens and holds a bad value throws.
    if (auto text = ReadTextFile(paths.tuningFile))
      content->tuning = ReadSceneTuning({paths.tuningFile, *text});
  }
  content->strings = StringTables::Load(
      paths.stringsDir.empty() ? GameContentPaths::Bundled().stringsDir : paths.stringsDir);
  content->prefabs.processedLevelDataFiles = std::move(levelFiles);
  content->prefabs.levelDataJson = std::move(levelList);
  content->materials = PrefabMaterials::Create();
  // Must follow the tuning and materials above, since the templates are made from both.
  content->BuildTemplates();
  return content;
}

GameContent::~GameContent() {
  // Uninstalls only its own tables: if another content's tables have been installed since, they
  // stay in use.
  if (Strings::installed() == &strings) Strings::Install(nullptr);
}

void GameContent::BuildTemplates() {
  // The templates receive addresses of this object's members. GameContent cannot be copied, and it
  // must outlive whatever uses those pointers.
  prefabs.platePrefab = Prefabs::Plate(&tuning, &materials);
  prefabs.trayPrefab = Prefabs::Tray(&tuning, &materials);
  prefabs.rackPrefab = Prefabs::Rack(&tuning, &materials);
  prefabs.questionMarkPrefab = Prefabs::QuestionMark();
  prefabs.twinConnectorPrefab = Prefabs::TwinConnector(&materials);
}

}  // namespace game
