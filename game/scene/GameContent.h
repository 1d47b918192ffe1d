#pragma once
// Everything a scene is built from: the palette, the catalogue (templates, level files, level list)
// and the tuning values. Loaded from the assets folder, or from files a tool names. It must outlive
// every scene built from it: the scene's components point into it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/content/AllColors.h"
#include "game/content/AllPrefabs.h"
#include "game/content/StringTables.h"
#include "game/content/TextAsset.h"
#include "game/scene/Prefabs.h"
#include "game/scene/SceneTuning.h"

namespace game {

struct GameContentPaths {
  std::string levelsDir;      // baked level files, ordered by the number in their file names
  std::string levelListFile;  // the level list
  std::string paletteFile;
  std::string tuningFile;  // optional: missing means the built-in values
  std::string stringsDir;  // the string tables; empty: the bundled ones

  // The bundled assets, in the folder given at build time.
  static GameContentPaths Bundled();
  // The same files in another assets folder (the page's packed file system).
  static GameContentPaths In(const std::string& assetsDir);
};

// When the levels of the page's level pack are read: all of them as the content is loaded (a
// broken one refuses the whole content), or each as it is built (a start reads one; a broken one
// is reported when it is built, see LevelManager).
enum class LevelReading { AtLoad, WhenBuilt };

class GameContent {
 public:
  AllColors palette;
  AllPrefabs prefabs;
  SceneTuning tuning;
  PrefabMaterials materials;
  StringTables strings;

  GameContent() = default;
  // Takes its string tables out of use when they are the ones installed (Strings::Install).
  ~GameContent();
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;

  // Loads every file. Throws std::runtime_error whose message names the file and, for a bad JSON
  // file, the key path and the problem. `reading` matters only for a level pack.
  static std::unique_ptr<GameContent> Load(const GameContentPaths& paths,
                                           LevelReading reading = LevelReading::AtLoad);
  // The same, with the level files and list given as text (tests).
  static std::unique_ptr<GameContent> FromTexts(
      std::vector<TextAsset> levelFiles, TextAsset levelList,
      const GameContentPaths& paths = GameContentPaths::Bundled());

  // The baked files of a folder: every "*.json" whose name holds a number, ordered by that number.
  static std::vector<TextAsset> ReadLevelFolder(const std::string& dir);
  static std::string DefaultAssetsDir();

 private:
  void BuildTemplates();
};

// Reads a tuning file; a key left out keeps its built-in value. Throws engine::JsonReadError
// naming the file and key for a bad value, also for a count above what the scene builds
// (rackSlots above kMaxTargetPlates, dockCount above kMaxDockCount, dockPlaces above
// kMaxDockPlaces) or below 1, a camera size or field of view that shows nothing
// (cameraOrthographicSize not above 0, cameraFieldOfView outside (0, 180)) and a negative
// effectLifetime.
SceneTuning ReadSceneTuning(const TextAsset& file);
inline constexpr int kMaxDockCount = 16;
inline constexpr int kMaxDockPlaces = 64;

// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace game
