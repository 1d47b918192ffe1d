/*
 * Computes where an interface element lies by climbing its ancestors. size() and frame() recurse
 * through parentRect() up to a root, canvasRect() combines the two, and screenRect() and
 * screenPosition() apply the canvas's scale factor. Nothing is cached, so a changed field shows in
 * the next query, and SetScreenPosition() runs the same mapping backwards.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    if (auto* r = t->gameObject()->GetComponent<RectTransform>()) return r;
  }
  return nullptr;
}

Canvas* RectTransform::canvas() const {
  // Starts at this object, unlike parentRect(), so a canvas root finds its own Canvas.
  for (Transform* t = transform(); t; t = t->parent()) {
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

bool RectTransform::isRoot() const {
  return gameObject()->GetComponent<Canvas>() != nullptr || parentRect() == nullptr;
}

glm::vec2 RectTransform::size() const {
  if (auto* c = gameObject()->GetComponent<Canvas>()) return c->size();
  RectTransform* parent = parentRect();
  if (!parent) return sizeDelta;
  // With anchors 0 and 1 across a parent 1080 wide and sizeDelta.x = -40, the width is 1 * 1080 -
  // 40 = 1040.
  return (anchorMax - anchorMin) * parent->size() + sizeDelta;
}

Rect RectTransform::rect() const {
  const glm::vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorReference(const RectTransform& parent) const {
  const Rect p = parent.rect();
  // With the same anchors and both pivots at 0.5, x is -540 + (0 + 1 * 0.5) * 1080 = 0, the
  // parent's middle.
  return p.min() + (anchorMin + (anchorMax - anchorMin) * pivot) * p.size();
}

glm::vec2 RectTransform::PivotInParent(const RectTransform& parent) const {
  return AnchorReference(parent) + anchoredPosition;
}

RectTransform::Frame RectTransform::frame() const {
  const glm::vec2 ownScale(transform()->localScale());
  if (isRoot()) {
    // A canvas fills the screen from its bottom left; a loose root stands at its anchored position.
    Frame f;
    const bool isCanvas = gameObject()->GetComponent<Canvas>() != nullptr;
    f.origin = isCanvas ? pivot * size() : anchoredPosition;
    f.scale = isCanvas ? glm::vec2(1.0f) : ownScale;
    return f;
  }
  // isRoot() was false, so parentRect() is not null here.
  const RectTransform& parent = *parentRect();
  const Frame p = parent.frame();
  return {p.origin + p.scale * PivotInParent(parent), p.scale * ownScale};
}

Rect RectTransform::canvasRect() const {
  const Frame f = frame();
  const Rect r = rect();
  const glm::vec2 a = f.origin + f.scale * r.min();
  const glm::vec2 b = f.origin + f.scale * (r.min() + r.size());
  // A negative scale swaps the corners; sorting them keeps width and height from going negative.
  const glm::vec2 lo = glm::min(a, b);
  const glm::vec2 hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::screenRect() const {
  const Rect r = canvasRect();
  const Canvas* c = canvas();
  const float s = c ? c->scaleFactor() : 1.0f;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

glm::vec2 RectTransform::screenPosition() const {
  const Canvas* c = canvas();
  const glm::vec2 p = frame().origin;
  return c ? c->CanvasToScreenPoint(p) : p;
}

void RectTransform::SetScreenPosition(const glm::vec2& pixels) {
  if (isRoot()) return;
  const RectTransform& parent = *parentRect();
  const Frame p = parent.frame();
  if (p.scale.x == 0.0f || p.scale.y == 0.0f) return;
  const Canvas* c = canvas();
  const glm::vec2 target = c ? c->ScreenToCanvasPoint(pixels) : pixels;
  // Solves frame()'s origin = p.origin + p.scale * (reference + anchoredPosition) for
  // anchoredPosition.
  anchoredPosition = (target - p.origin) / p.scale - AnchorReference(parent);
}

}  // namespace engine
