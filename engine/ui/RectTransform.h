#pragma once
// The placement of an interface element inside its parent's rectangle.
//
// The parent is the nearest ancestor with a RectTransform. An object that carries a Canvas is a
// root: its rectangle is the canvas's root rectangle, whatever its own fields say. Within the
// parent, the anchors (fractions of the parent's size) mark a reference box; the element's size
// is that box's size plus sizeDelta, and its pivot (a fraction of its own size) stands at the
// point of the box given by the pivot, offset by anchoredPosition. The x and y of the Transform's
// local scale scale the element about its pivot, children included; its position and rotation
// play no part in the layout.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  glm::vec2 pivot{0.5f, 0.5f};

  // The nearest ancestor RectTransform; empty for a root.
  RectTransform* parentRect() const;
  // The canvas this element belongs to (on this object or the nearest ancestor); may be empty.
  Canvas* canvas() const;

  // The element's own rectangle, relative to its pivot, in its parent's units before scaling.
  Rect rect() const;
  // The rectangle in canvas units, origin at the canvas's bottom left, scales applied.
  Rect canvasRect() const;
  // The rectangle in screen pixels; the canvas rectangle when there is no canvas.
  Rect screenRect() const;

  // Where the pivot stands on the screen, in pixels.
  glm::vec2 screenPosition() const;
  // Moves anchoredPosition so the pivot stands on `pixels`. Does nothing when an ancestor is
  // scaled to zero (no position maps there) or for a root.
  void SetScreenPosition(const glm::vec2& pixels);

 private:
  // canvas point = origin + scale * (point relative to this element's pivot)
  struct Frame {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
  };
  Frame frame() const;
  glm::vec2 size() const;
  bool isRoot() const;
  // The pivot's position in the parent's pivot-relative units.
  glm::vec2 PivotInParent(const RectTransform& parent) const;
  glm::vec2 AnchorReference(const RectTransform& parent) const;
};

}  // namespace engine
