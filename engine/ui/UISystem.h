#pragma once
// The interface graphics of one scene that are shown, the pointer hit test over them, and the
// clicks of the controls: a finger that goes down and comes up on the same interactable control
// (the topmost graphic under it belongs to that control or a child of it) clicks it, once, in the
// frame of the lift, after the components' updates.

#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Graphic;
class Selectable;

class UISystem : public SceneSystem {
 public:
  explicit UISystem(Scene&) {}

  // Graphics under the screen point (pixels, origin bottom left) that block the pointer: shown,
  // enabled, raycastTarget set, with a RectTransform, under an enabled Canvas on an active object.
  // In the order they were shown; no front-to-back order is promised.
  std::vector<Graphic*> RaycastAll(const glm::vec2& screenPoint) const;
  // The graphic drawn last among those under the point (later in the hierarchy, higher canvas
  // sorting order), or nullptr.
  Graphic* TopmostAt(const glm::vec2& screenPoint) const;
  // Whether RaycastAll would find anything; stops at the first.
  bool IsPointerOverUI(const glm::vec2& screenPoint) const;

  // Whether a finger that went down on the control is still down: it shows pressed until the
  // finger lifts, wherever the finger has moved.
  bool IsPressed(const Selectable* control) const;

  const std::vector<Graphic*>& graphics() const { return graphics_; }
  void Add(Graphic* graphic);
  void Remove(Graphic* graphic);
  void OnComponentDestroyed(Component* component) override;
  void Tick(FramePhase phase) override;

 private:
  void DispatchClicks();
  static bool Blocks(const Graphic& graphic, const glm::vec2& screenPoint);
  std::vector<Graphic*> graphics_;
  std::map<int, Ref<Selectable>> pressed_;  // by finger id
};

}  // namespace engine
