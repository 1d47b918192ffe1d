#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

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

void UISystem::Add(Graphic* graphic) {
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
