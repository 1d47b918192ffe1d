#pragma once
// One place of a dock. `singlePlate` is the plate assigned to it (set when the plate is sent);
// `plateVisibleOnDock` the plate visibly standing on it (set and cleared by the flights).

#include "engine/core/Component.h"

namespace game {

class SinglePlate;

class SingleDockSlot : public engine::Component {
 public:
  engine::Ref<SinglePlate> singlePlate;
  bool isEmpty = true;
  engine::Ref<SinglePlate> plateVisibleOnDock;
};

}  // namespace game
