#pragma once
// Turns a tap on the screen into a hit on one plate stack: the stack under the finger when a touch
// begins receives the tap when that same finger lifts.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class Plate;

class InputManager : public engine::Component {
 public:
  static InputManager* instance;

  float maxDistanceOfRayCast = 100.0f;
  engine::Ref<Plate> selectedPlate;
  engine::Ref<Plate> selectedOnStart;
  bool isClickEnable = true;
  bool isUIEnable = false;
  int fingerId = -1;

  // Back to idle: no stack selected, no finger recorded. Runs on every level start.
  void ResetTouchData();
  // One frame of touches: a touch that begins over a stack selects it and records its finger; the
  // end of that finger's touch taps the stack, wherever the finger then is.
  void HandleTouchInput();
  // How far beside a stack's outline a touch still counts for it, in reference pixels (see
  // BoardFraming): a fingertip's width.
  static constexpr float kTouchSlop = 8.0f;

  // Picks the stack under a screen point (pixels, z ignored) by the outlines the pickable objects
  // show on screen: among those that hold the point, the one nearest the camera; failing that (or
  // when that one is a stack that cannot be played), the playable stack whose outline is nearest,
  // within kTouchSlop. Leaves selectedPlate empty when there is none.
  void SelectionHighlight(glm::vec3 touchPoint);

  // A pickable object near a screen point: how far outside its outline the point lies (0 inside)
  // and how far its position is from the camera.
  struct Pickable {
    engine::GameObject* object;
    Plate* plate;  // empty for a pickable object that is no stack
    float screenDistance;
    float eyeDistance;
  };
  // Every pickable object whose outline lies within kTouchSlop of `point`, in the order the
  // objects joined the scene.
  std::vector<Pickable> PickablesUnder(glm::vec2 point) const;
  // Points of the stack's top face, in screen pixels, that no nearer pickable outline hides: where
  // a player sees the stack and would put a finger. Its centre first, then points towards its rim.
  std::vector<glm::vec2> VisibleTopPoints(const Plate& stack) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool wantsUpdate() const override { return true; }
};

}  // namespace game
