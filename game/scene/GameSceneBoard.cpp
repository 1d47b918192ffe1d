#include "game/scene/GameSceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"

// The world side of the scene: the docks with their places and padlocks, the dock alert, the board
// container and the target anchors.

namespace game::scene_parts {
namespace {

// Dock `d` of the row; its places are the children before the last one (the padlock or a base).
Docks* BuildDock(Scene& s, GameContent& content, GameObject* docksRoot, int d) {
  const SceneTuning& t = content.tuning;
  std::string name = "Dock" + std::to_string(d);
  GameObject* dockObject =
      Make(s, name.c_str(), docksRoot, glm::vec3(t.dockSpacing * static_cast<float>(d), 0, 0));
  auto* dock = dockObject->AddComponent<Docks>();
  AddLook(dockObject, "dock_base", content.materials.dockBase);
  for (int k = 0; k < t.dockPlaces; ++k) {
    std::string placeName = "Place" + std::to_string(k);
    float z =
        (static_cast<float>(t.dockPlaces - 1) / 2.0f - static_cast<float>(k)) * t.dockPlaceSpacing;
    GameObject* place = Make(s, placeName.c_str(), dockObject, glm::vec3(0.0f, 0.05f, z));
    place->AddComponent<SingleDockSlot>();
    AddLook(place, "dock_place", content.materials.dockPlace);
  }
  if (d >= 3) {
    GameObject* lock = Make(s, "Lock", dockObject, glm::vec3(0.0f, 0.3f, 0.0f));
    auto* padlock = lock->AddComponent<engine::MeshRenderer>();
    padlock->mesh = "dock_lock";
    padlock->SetSharedMaterials({content.materials.dockLock, content.materials.dockLocked});
    dock->lockObject = lock;
    // In the world below the padlock: the level that opens the dock.
    engine::Text* lockText = Label(s, "LockText", lock, "");
    lockText->gameObject()->transform().SetLocalPosition({0.0f, 0.0f, -0.9f});
    Style(lockText, 48.0f, kCaptionWhite, 5.0f, kLabelRim);
    dock->lockText = lockText;
    lock->SetActive(false);
  } else {
    Make(s, "Base", dockObject);
  }
  return dock;
}

}  // namespace

BoardParts BuildBoard(Scene& s, GameContent& content) {
  const SceneTuning& t = content.tuning;
  BoardParts parts;
  // Docks: five in a row, five places each; the places are the children before the last one.
  GameObject* docksRoot = Make(s, "Docks", nullptr, t.firstDock);
  for (int d = 0; d < t.dockCount; ++d)
    parts.docks.emplace_back(BuildDock(s, content, docksRoot, d));
  GameObject* alertObject = Make(s, "DockAlert", docksRoot, glm::vec3(4.0f, 0.5f, 1.5f));
  auto* alert = alertObject->AddComponent<engine::SpriteRenderer>();
  alert->sprite = "dock_alert";
  alertObject->SetActive(false);

  // Board and targets.
  GameObject* board = Make(s, "GameContents", nullptr, t.gameContents);
  GameObject* trayBase = Make(s, "TrayBase", board, glm::vec3(0.0f, -0.2f, 0.0f));
  trayBase->SetActive(false);
  GameObject* targets = Make(s, "Targets");
  GameObject* spawn = Make(s, "TargetSpawnPoint", targets, t.targetSpawnPoint);
  GameObject* anchor1 = Make(s, "TargetPosition1", targets, t.targetPosition1);
  GameObject* anchor2 = Make(s, "TargetPosition2", targets, t.targetPosition2);
  parts.dockAlert = alert;
  parts.board = board;
  parts.trayBase = trayBase;
  parts.targetSpawnPoint = spawn;
  parts.targetPosition1 = anchor1;
  parts.targetPosition2 = anchor2;
  return parts;
}

}  // namespace game::scene_parts
