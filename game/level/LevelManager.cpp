/*
 * Covers the manager's life up to its first build. Awake publishes the instance and subscribes to
 * the game-complete event, whose handler sets the flag that CanLeaveLevel reads; Start prepares
 * the camera offset, the board's start position and the palette, then runs the first build through
 * InitAllData. The level list is read on first demand and kept from then on.
 */
#include "game/level/LevelManager.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/services/Services.h"
#include "engine/storage/Json.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/content/BoardRules.h"
#include "game/content/ColorType.h"
#include "game/content/LevelFiles.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Target.h"
#include "game/input/InputManager.h"
#include "game/level/SaveJson.h"
#include "game/presentation/CameraResponsiveness.h"
#include "game/presentation/VisualLayer.h"
#include "game/progress/UserProgressModel.h"
#include "game/ui/GameEvents.h"
#include "game/ui/UIManager.h"

namespace game {

LevelManager* LevelManager::instance = nullptr;

// ---- hooks ----------------------------------------------------------------------------------

void LevelManager::Awake() {
  instance = this;
  GameEvents::ActionGameComplete.Subscribe(this, &LevelManager::OnGameComplete);
}

void LevelManager::OnDestroy() {
  GameEvents::ActionGameComplete.Unsubscribe(this, &LevelManager::OnGameComplete);
  // Another manager may have taken the pointer in its own Awake by now, so only the current holder
  // clears it.
  if (instance == this) instance = nullptr;
}

void LevelManager::OnGameComplete() { isLevelWon_ = true; }

void LevelManager::Start() {
  if (cameraResponsiveness && targetPosition2)
    cameraResponsiveness->SetXOffsetForWideDevice(targetPosition2.get());
  // Recorded before the first build, because BuildTrays sets the board's position from this value
  // each time.
  if (gameContents) initGameContentsPosition = gameContents->position();
  if (allColors) allColors->SetData();
  InitAllData();
}

const AllLevelData& LevelManager::LevelList() {
  if (levelListRead_ || !allPrefabs) return allLevelData;
  // Set before the read, so a list that cannot be parsed is reported once and stays empty, rather
  // than being read again on the next call.
  levelListRead_ = true;
  if (allPrefabs->levelData) {
    allLevelData = *allPrefabs->levelData;
    return allLevelData;
  }
  try {
    allLevelData = ReadAllLevelData(allPrefabs->levelDataJson);
  } catch (const engine::JsonReadError& error) {
    allLevelData = {};
    ReportContentError(error.what());
  }
  return allLevelData;
}

}  // namespace game
