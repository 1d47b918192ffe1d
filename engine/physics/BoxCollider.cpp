/*
 * Derives a collider's world box from its transform and enters the collider in its scene's physics
 * on waking.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

OrientedBox BoxCollider::worldBox() const {
  const glm::mat4 m = transform()->localToWorldMatrix();
  const glm::mat3 linear(m);
  OrientedBox box;
  box.center = glm::vec3(m * glm::vec4(center, 1.0f));
  const glm::vec3 half = size * 0.5f;
  // Each column is a scaled half edge: size.x 2 under a scale of 3 gives length 3.
  box.halfAxes = glm::mat3(linear[0] * half.x, linear[1] * half.y, linear[2] * half.z);
  return box;
}

void BoxCollider::Awake() { scene().GetSystem<PhysicsSystem>().Register(this); }

}  // namespace engine
