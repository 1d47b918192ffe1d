#pragma once
// A box that physics queries can find, on its object's layer. `center` and `size` are in the
// object's local space, so the box follows the object's world position, rotation and scale.
// Queries ignore it while the component is disabled or its object is inactive; it leaves the
// scene's physics when its destruction takes effect.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/OrientedBox.h"

namespace engine {

class BoxCollider : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  // Enabled and on an active object: the state in which queries see it.
  bool isQueryable() const { return isActiveAndEnabled(); }
  // The box in world space, from the object's current world transform.
  OrientedBox worldBox() const;

 protected:
  // Joins the physics of its scene the first time its object is active.
  void Awake() override;

 private:
  friend class PhysicsSystem;
  // Its entry in the scene's collider list, so leaving it costs no search; -1 before joining.
  std::ptrdiff_t physicsIndex_ = -1;
};

}  // namespace engine
