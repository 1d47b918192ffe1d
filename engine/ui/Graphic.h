#pragma once
// Something an interface shows (a picture, a text): a colour, and whether it blocks the pointer.
// It needs a RectTransform on its object for its area and a Canvas above it to be on screen.
// While shown and enabled it is known to its scene's UISystem, which hit-tests it.

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Blocks touches from reaching the board when it lies under them (even when fully transparent).
  bool raycastTarget = true;

  RectTransform* rectTransform() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
