#pragma once
// The root of an interface: a screen-space canvas covering the whole screen, laid out in canvas
// units for a reference resolution and scaled to the real screen.
//
// Scaling matches the reference width, the reference height, or a blend: with
// matchWidthOrHeight = m, the scale factor (pixels per canvas unit) is
//   2 ^ lerp(log2(screenWidth / referenceWidth), log2(screenHeight / referenceHeight), m),
// so m = 0 keeps the canvas exactly referenceWidth wide and m = 1 exactly referenceHeight tall.
// The canvas's root rectangle is the screen measured in canvas units (size()). Give the canvas
// object a RectTransform too: its children are laid out against it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;
  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The screen in canvas units.
  glm::vec2 size() const;
  // The root rectangle: origin bottom left, size().
  Rect rect() const { return {0.0f, 0.0f, size().x, size().y}; }

  glm::vec2 ScreenToCanvasPoint(const glm::vec2& pixels) const { return pixels / scaleFactor(); }
  glm::vec2 CanvasToScreenPoint(const glm::vec2& units) const { return units * scaleFactor(); }
};

}  // namespace engine
