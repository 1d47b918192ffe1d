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

  void ResetTouchData();
  void HandleTouchInput();
  void SelectionHighlight(glm::vec3 touchPoint);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool wantsUpdate() const override { return true; }
};

}  // namespace game
