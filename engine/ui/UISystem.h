#pragma once
// The interface graphics of one scene that are shown, and the pointer hit test over them.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Graphic;

class UISystem : public SceneSystem {
 public:
  explicit UISystem(Scene&) {}

  // Graphics under the screen point (pixels, origin bottom left) that block the pointer: shown,
  // enabled, raycastTarget set, with a RectTransform, under an enabled Canvas on an active object.
  // In the order they were shown; no front-to-back order is promised.
  std::vector<Graphic*> RaycastAll(const glm::vec2& screenPoint) const;
  // Whether RaycastAll would find anything; stops at the first.
  bool IsPointerOverUI(const glm::vec2& screenPoint) const;

  const std::vector<Graphic*>& graphics() const { return graphics_; }
  void Add(Graphic* graphic);
  void Remove(Graphic* graphic);
  void OnComponentDestroyed(Component* component) override;

 private:
  static bool Blocks(const Graphic& graphic, const glm::vec2& screenPoint);
  std::vector<Graphic*> graphics_;
};

}  // namespace engine
