/*
 * Hit-tests the scene's registered graphics and turns touches into clicks. In the Tweens phase
 * Tick() runs DispatchClicks(), which finds the topmost blocking graphic under each touch, climbs
 * to its control, and remembers that control per finger from press to lift. Graphics come and go
 * through Add() and Remove(), and OnComponentDestroyed() also takes a graphic out, so that
 * graphics_ does not keep a pointer to it.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

bool UISystem::Blocks(const Graphic& g, const glm::vec2& screenPoint) {
  if (!g.raycastTarget || !g.isActiveAndEnabled()) return false;
  const RectTransform* rect = g.rectTransform();
  if (!rect) return false;
  const Canvas* canvas = rect->canvas();
  if (!canvas || !canvas->isActiveAndEnabled()) return false;
  return rect->screenRect().Contains(screenPoint);
}

std::vector<Graphic*> UISystem::RaycastAll(const glm::vec2& screenPoint) const {
  std::vector<Graphic*> hits;
  for (Graphic* g : graphics_) {
    if (Blocks(*g, screenPoint)) hits.push_back(g);
  }
  return hits;
}

bool UISystem::IsPointerOverUI(const glm::vec2& screenPoint) const {
  return std::any_of(graphics_.begin(), graphics_.end(),
                     [&](const Graphic* g) { return Blocks(*g, screenPoint); });
}

namespace {

// The path of sibling indices from the root: hierarchy order is drawing order.
std::vector<int> DrawPath(const Graphic& g) {
  std::vector<int> path;
  for (const Transform* t = g.transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// Both graphics must have passed Blocks(), which checks for the RectTransform and Canvas
// dereferenced here.
bool DrawnAfter(const Graphic& a, const Graphic& b) {
  int sa = a.rectTransform()->canvas()->sortingOrder,
      sb = b.rectTransform()->canvas()->sortingOrder;
  if (sa != sb) return sa > sb;
  // Vectors compare element by element and a prefix is smaller: {0, 2, 1} > {0, 2}, so a child
  // counts as drawn over its parent.
  return DrawPath(a) > DrawPath(b);
}

// The control a graphic belongs to: on its object or the nearest parent that has one.
Selectable* ControlOf(Graphic* g) {
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
    if (auto* s = t->gameObject()->GetComponent<Selectable>()) return s;
    // Checked after the Selectable, so a control on the canvas object itself still counts but
    // nothing above it does.
    if (t->gameObject()->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace

Graphic* UISystem::TopmostAt(const glm::vec2& screenPoint) const {
  Graphic* top = nullptr;
  for (Graphic* g : graphics_) {
    if (Blocks(*g, screenPoint) && (!top || DrawnAfter(*g, *top))) top = g;
  }
  return top;
}

void UISystem::Tick(FramePhase phase) {
  if (phase == FramePhase::Tweens) DispatchClicks();
}

void UISystem::DispatchClicks() {
  for (const Touch& touch : Input::touches()) {
    Selectable* under = ControlOf(TopmostAt(touch.position));
    if (touch.phase == TouchPhase::Began) {
      // Stored even when null, so a press on empty space replaces whatever this finger id held.
      pressed_[touch.fingerId] = under;
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      auto it = pressed_.find(touch.fingerId);
      Selectable* pressed = it == pressed_.end() ? nullptr : it->second.get();
      // Erased before Click(), so listeners already see IsPressed() without this finger. A
      // cancelled touch is dropped here as well, without a click.
      if (it != pressed_.end()) pressed_.erase(it);
      if (touch.phase == TouchPhase::Ended && pressed && pressed == under &&
          pressed->IsInteractable())
        pressed->Click();
    }
  }
}

bool UISystem::IsPressed(const Selectable* control) const {
  if (!control) return false;
  return std::any_of(pressed_.begin(), pressed_.end(),
                     [&](const auto& entry) { return entry.second.get() == control; });
}

void UISystem::Add(Graphic* graphic) {
  // A graphic listed twice would appear twice in RaycastAll().
  if (std::find(graphics_.begin(), graphics_.end(), graphic) == graphics_.end()) {
    graphics_.push_back(graphic);
  }
}

void UISystem::Remove(Graphic* graphic) {
  graphics_.erase(std::remove(graphics_.begin(), graphics_.end(), graphic), graphics_.end());
}

void UISystem::OnComponentDestroyed(Component* component) {
  if (auto* g = dynamic_cast<Graphic*>(component)) Remove(g);
}

}  // namespace engine
