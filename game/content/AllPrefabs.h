#pragma once
// The catalogue: the object templates a level is built from and the level files. Filled by the
// scene's authoring code.
//
// What the level build expects of the templates:
//   platePrefab: a Plate and, on the same object, the stack's bottom SinglePlate with a renderer
//                of two materials;
//   trayPrefab:  a Tray whose slots hold four places, isFull false, colliders on "TrayLayer";
//   rackPrefab:  a Target with its slots, renderer and trail.

#include <vector>

#include "engine/core/Scene.h"
#include "game/content/TextAsset.h"

namespace game {

struct AllPrefabs {
  std::vector<TextAsset> processedLevelDataFiles;  // file n is level n (1-based)
  engine::ObjectTemplate platePrefab;
  engine::ObjectTemplate trayPrefab;
  engine::ObjectTemplate rackPrefab;
  engine::ObjectTemplate questionMarkPrefab;   // nothing builds it
  TextAsset levelDataJson;                     // the level list file
  engine::ObjectTemplate twinConnectorPrefab;  // shown between two twin stacks
};

}  // namespace game
