#include "engine/physics/OrientedBox.h"

namespace engine {

bool OrientedBox::Contains(const glm::vec3& point) const {
  const float det = glm::determinant(halfAxes);
  if (det == 0.0f) return false;
  const glm::vec3 u = glm::inverse(halfAxes) * (point - center);
  return glm::abs(u.x) <= 1.0f && glm::abs(u.y) <= 1.0f && glm::abs(u.z) <= 1.0f;
}

}  // namespace engine
