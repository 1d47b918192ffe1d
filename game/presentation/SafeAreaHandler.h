#pragma once
// Shrinks the interface rectangle of its own object to the screen's safe area (the part not
// covered by notches and rounded corners), once, when the scene starts. Only the anchors change,
// so children laid out against them fit the safe area. Needs a RectTransform on its object.

#include "engine/core/Component.h"

namespace game {

class SafeAreaHandler : public engine::Component {
 public:
  // Fits the anchors to the screen's safe area as it is now; Start does it once, a front-end
  // again when the screen changes size.
  void Apply();

 protected:
  void Start() override;
};

}  // namespace game
