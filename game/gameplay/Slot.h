#pragma once
// One place on a target for one plate. It is taken when the controller assigns a plate to it, at
// the moment of the decision, and never freed again.

#include "engine/core/Component.h"
#include "game/content/SlotType.h"

namespace game {

class Slot : public engine::Component {
 public:
  bool isEmpty = true;
  SlotType type = SlotType::Slot1;
};

}  // namespace game
