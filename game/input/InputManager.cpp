#include "game/input/InputManager.h"

#include "game/content/BoardRules.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "game/board/Plate.h"
#include "game/input/ScreenOutline.h"
#include "game/presentation/BoardFraming.h"
#include "game/presentation/VisualLayer.h"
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
          // A stack that will refuse the tap (gray, covered, in a closed mystery tray) says so.
          if (!selectedPlate->IsPlayable() && VisualLayer::instance)
            VisualLayer::instance->NudgeStack(selectedPlate->transform());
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

std::vector<InputManager::Pickable> InputManager::PickablesUnder(glm::vec2 point) const {
  std::vector<Pickable> out;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return out;
  const glm::vec3 eye = camera->transform()->position();
  const int plateLayer = engine::Layers::NameToLayer(kPlateLayer);
  const float slop = kTouchSlop * BoardFraming::PixelsPerReferencePixel();
  const float pixelsPerUnit = static_cast<float>(engine::Screen::height()) * 0.5f /
                              std::max(camera->orthographicSize, 1e-4f);
  for (engine::BoxCollider* collider : engine::Physics::System().colliders()) {
    if (!collider || !collider->isQueryable()) continue;
    engine::GameObject* object = collider->gameObject();
    if (object->layer != plateLayer) continue;
    // Far from the point on screen, whatever its shape: not worth drawing its outline.
    const engine::OrientedBox box = collider->worldBox();
    const float reach =
        glm::length(box.halfAxes[0]) + glm::length(box.halfAxes[1]) + glm::length(box.halfAxes[2]);
    if (camera->orthographic && glm::distance(glm::vec2(camera->WorldToScreenPoint(box.center)),
                                              point) > reach * pixelsPerUnit + slop)
      continue;
    Plate* plate = object->GetComponent<Plate>();
    const ScreenPolygon outline = ScreenOutline(*camera, *collider, plate != nullptr);
    const float distance = DistanceToPolygon(outline, point);
    const float eyeDistance = glm::distance(object->transform().position(), eye);
    if (distance > slop || eyeDistance > maxDistanceOfRayCast) continue;
    out.push_back({object, plate, distance, eyeDistance});
  }
  return out;
}

std::vector<glm::vec2> InputManager::VisibleTopPoints(const Plate& stack) const {
  std::vector<glm::vec2> out;
  engine::Camera* camera = engine::Camera::main();
  if (!camera || !stack.b_collider) return out;
  const glm::vec3 eye = camera->transform()->position();
  const float own = glm::distance(stack.transform()->position(), eye);
  const int plateLayer = engine::Layers::NameToLayer(kPlateLayer);
  std::vector<ScreenPolygon> nearer;
  for (engine::BoxCollider* collider : engine::Physics::System().colliders()) {
    if (!collider || !collider->isQueryable() || collider == stack.b_collider.get()) continue;
    engine::GameObject* object = collider->gameObject();
    if (object->layer != plateLayer) continue;
    if (glm::distance(object->transform().position(), eye) >= own) continue;
    nearer.push_back(ScreenOutline(*camera, *collider, object->GetComponent<Plate>() != nullptr));
  }
  const ScreenPolygon top = ScreenTopFace(*camera, *stack.b_collider);
  if (top.empty()) return out;
  glm::vec2 centre(0.0f);
  for (glm::vec2 p : top) centre += p;
  centre /= static_cast<float>(top.size());
  std::vector<glm::vec2> samples{centre};
  for (std::size_t i = 0; i < top.size(); i += 4) {
    for (float t : {0.5f, 0.9f}) samples.push_back(centre + (top[i] - centre) * t);
  }
  for (glm::vec2 p : samples) {
    bool hidden = false;
    for (const ScreenPolygon& other : nearer) hidden = hidden || PolygonContains(other, p);
    if (!hidden) out.push_back(p);
  }
  return out;
}

void InputManager::SelectionHighlight(glm::vec3 touchPoint) {
  // What the finger is on, as drawn: the outlines that hold the point, the nearest to the eye in
  // front (on a tie the first that joined the scene). A touch just beside an outline counts for
  // the nearest outline; so does one on a stack that cannot be played (a covered one, seen through
  // the tray above it) when a playable stack's outline is that near.
  const std::vector<Pickable> candidates = PickablesUnder(glm::vec2(touchPoint));
  const Pickable* front = nullptr;
  const Pickable* beside = nullptr;
  for (const Pickable& c : candidates) {
    if (c.screenDistance == 0.0f) {
      if (!front || c.eyeDistance < front->eyeDistance) front = &c;
    } else if (c.plate && c.plate->IsPlayable()) {
      if (!beside || c.screenDistance < beside->screenDistance ||
          (c.screenDistance == beside->screenDistance && c.eyeDistance < beside->eyeDistance))
        beside = &c;
    }
  }
  const Pickable* chosen = front;
  if (beside && (!front || (front->plate && !front->plate->IsPlayable()))) chosen = beside;
  if (!chosen) {
    for (const Pickable& c : candidates) {
      if (!chosen || c.screenDistance < chosen->screenDistance) chosen = &c;
    }
  }
  // A pickable object that is no stack (the lid of a closed mystery tray) keeps what lies below
  // it from being picked.
  Plate* plate = chosen ? chosen->plate : nullptr;
  if (!plate) {
    // That object shakes to say the touch was seen and refused.
    if (chosen && VisualLayer::instance)
      VisualLayer::instance->NudgeStack(&chosen->object->transform());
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
