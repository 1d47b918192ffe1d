#pragma once
// Interface queries on the current scene (Scene::Current()).

#include <glm/glm.hpp>

#include "engine/ui/UISystem.h"

namespace engine {

class UI {
 public:
  // Whether the screen point (pixels, origin bottom left) lies over a shown interface element that
  // blocks the pointer; see UISystem::RaycastAll.
  static bool IsPointerOverUI(const glm::vec2& screenPoint) {
    return Scene::Current()->GetSystem<UISystem>().IsPointerOverUI(screenPoint);
  }
};

}  // namespace engine
