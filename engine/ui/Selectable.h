#pragma once
// An interface control the player can operate. A control that is not interactable, disabled or
// hidden ignores clicks.

#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // What a tap on the control does.
  virtual void Click() = 0;
};

}  // namespace engine
