#pragma once
// The catalogue: the object templates a level is built from and the level files. Filled by the
// scene's authoring code.
//
// What the level build expects of the templates:
//   platePrefab: a Plate and, on the same object, the stack's bottom SinglePlate with a renderer
//                of two materials;
//   trayPrefab:  a Tray whose slots hold four places, isFull false, colliders on "TrayLayer";
//   rackPrefab:  a Target with its slots, renderer and trail.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/content/AllLevelData.h"
#include "game/content/LevelPack.h"
#include "game/content/ProcessedLevelData.h"
#include "game/content/TextAsset.h"

namespace game {

struct AllPrefabs {
  std::vector<TextAsset> processedLevelDataFiles;  // file n is level n (1-based)
  // The same levels read once, when the content was loaded, by the same index; empty when they
  // are read from their files as they are built. A level of the page's level pack has a file
  // name but no text: it is only here, or in packedLevels.
  std::vector<ProcessedLevelData> processedLevels;
  // The page's level pack when its levels are read as they are built, not when the content is
  // loaded: line i stands for file i (whose text is then empty), processedLevels is empty.
  std::string levelPackName;
  std::vector<PackLine> packedLevels;
  engine::ObjectTemplate platePrefab;
  engine::ObjectTemplate trayPrefab;
  engine::ObjectTemplate rackPrefab;
  engine::ObjectTemplate questionMarkPrefab;  // nothing builds it
  TextAsset levelDataJson;                    // the level list file
  // The level list read once, when the content was loaded; empty: read from its file when the
  // level choice first cycles over it.
  std::optional<AllLevelData> levelData;
  engine::ObjectTemplate twinConnectorPrefab;  // shown between two twin stacks

  // Level file `index` (from 0, below processedLevelDataFiles.size()), read: as it was read at
  // load, else from its pack line or its file's text. Throws std::runtime_error naming the file
  // or pack line and what is wrong when that level cannot be read.
  ProcessedLevelData Level(std::size_t index) const;
};

}  // namespace game
