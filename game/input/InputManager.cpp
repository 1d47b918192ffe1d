#include "game/input/InputManager.h"

#include "game/content/BoardRules.h"

#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/board/Plate.h"
#include "game/ui/GameEvents.h"

namespace game {

InputManager* InputManager::instance = nullptr;

namespace {

// A touch over a button or a panel belongs to the interface for the whole frame, so no touch of
// that frame reaches the board.
bool IsPointerOverInterface(const std::vector<engine::Touch>& touches) {
  if (engine::Input::IsPointerOverUI()) return true;
  for (const auto& touch : touches) {
    if (engine::UI::IsPointerOverUI(touch.position)) return true;
  }
  return false;
}

}  // namespace

void InputManager::Awake() {
  instance = this;
  GameEvents::ActionStartGame.Subscribe(this, &InputManager::ResetTouchData);
}

void InputManager::OnDestroy() {
  GameEvents::ActionStartGame.Unsubscribe(this, &InputManager::ResetTouchData);
  if (instance == this) instance = nullptr;
}

void InputManager::Update() {
  if (IsPointerOverInterface(engine::Input::touches())) return;
  HandleTouchInput();
}

void InputManager::ResetTouchData() {
  selectedPlate.Reset();
  selectedOnStart.Reset();
  fingerId = -1;
}

void InputManager::HandleTouchInput() {
  if (isUIEnable) return;
  // A copy: a tap may start anything, and the frame's list must not change under the walk.
  const std::vector<engine::Touch> touches = engine::Input::touches();
  for (const auto& touch : touches) {
    switch (touch.phase) {
      case engine::TouchPhase::Ended:
        if (touch.fingerId == fingerId && selectedPlate && isClickEnable) {
          selectedPlate->HitCallback();
          selectedOnStart.Reset();
          fingerId = -1;
          selectedPlate.Reset();
        }
        break;
      case engine::TouchPhase::Began:
        if (!selectedPlate && isClickEnable) {
          SelectionHighlight(glm::vec3(touch.position, 0.0f));
          if (selectedPlate) fingerId = touch.fingerId;
        }
        break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
      case engine::TouchPhase::Canceled:
        break;
    }
  }
}

void InputManager::SelectionHighlight(glm::vec3 touchPoint) {
  engine::Camera* camera = engine::Camera::main();
  engine::GameObject* chosen = nullptr;
  if (camera) {
    const engine::Ray ray = camera->ScreenPointToRay(touchPoint);
    const glm::vec3 eye = camera->transform()->position();
    const int plateLayer = engine::Layers::NameToLayer(kPlateLayer);
    float nearest = std::numeric_limits<float>::infinity();
    // Every hit along the ray counts, so a tray or a target in front of a stack does not hide it;
    // the stack nearest the eye wins, and on a tie the first in the list.
    for (const auto& hit :
         engine::Physics::RaycastAll(ray.origin, ray.direction, maxDistanceOfRayCast)) {
      engine::GameObject* object = hit.gameObject();
      if (!object || object->layer != plateLayer) continue;
      const float distance = glm::distance(object->transform().position(), eye);
      if (!chosen || distance < nearest) {
        chosen = object;
        nearest = distance;
      }
    }
  }
  // A pickable object that is no stack (the lid of a closed mystery tray) keeps what lies below
  // it from being picked.
  Plate* plate = chosen ? chosen->GetComponent<Plate>() : nullptr;
  if (!plate) {
    selectedPlate.Reset();
    return;
  }
  if (!selectedOnStart) {
    selectedPlate = plate;
    selectedOnStart = plate;
  } else if (selectedOnStart.get() != plate) {
    selectedPlate.Reset();
  }
}

}  // namespace game
