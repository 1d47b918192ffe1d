#pragma once
// A box in world space: a centre and three half-edge vectors. With a rotated and non-uniformly
// scaled hierarchy the edges need not be perpendicular (the box is then a parallelepiped); the
// queries handle that case exactly.

#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace engine {

struct OrientedBox {
  glm::vec3 center{0.0f};
  glm::mat3 halfAxes{0.5f};  // column i: from the centre to the middle of the +i face

  bool Contains(const glm::vec3& point) const;
  // Where a ray with unit direction `dir` enters the box within `maxDistance`; nothing when it
  // misses or starts inside (or on) the box. The hit's collider is left empty.
  std::optional<RaycastHit> IntersectRay(const glm::vec3& origin, const glm::vec3& dir,
                                         float maxDistance) const;
};

}  // namespace engine
