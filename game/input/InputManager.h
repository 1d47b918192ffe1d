#pragma once
// Turns a tap on the screen into a hit on one plate stack: the stack under the finger when a touch
// begins receives the tap when that same finger lifts.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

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
  // Picks the stack under a screen point (pixels, z ignored): the pickable object nearest the
  // camera among everything the ray crosses. Leaves selectedPlate empty when there is none.
  void SelectionHighlight(glm::vec3 touchPoint);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool wantsUpdate() const override { return true; }
};

}  // namespace game
