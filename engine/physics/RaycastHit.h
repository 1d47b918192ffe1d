#pragma once
// One collider struck by a ray. The collider pointer is valid for the current frame only: keep a
// Ref<BoxCollider> to hold on to it longer.

#include <glm/glm.hpp>

namespace engine {

class BoxCollider;
class GameObject;
class Transform;

struct RaycastHit {
  BoxCollider* collider = nullptr;
  glm::vec3 point{0.0f};   // where the ray enters the box, world space
  glm::vec3 normal{0.0f};  // unit normal of the face it enters through, world space
  float distance = 0.0f;   // from the ray's origin to `point`, world units

  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
