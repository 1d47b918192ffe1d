#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// A box flatter than this (relative volume) has no inside for a ray to enter; a box scaled to
// nothing while it shrinks away is skipped rather than producing NaNs.
constexpr float kDegenerateVolume = 1e-6f;

bool IsDegenerate(const glm::mat3& axes, float det) {
  const float scale = glm::length(axes[0]) * glm::length(axes[1]) * glm::length(axes[2]);
  return !(std::fabs(det) > kDegenerateVolume * scale) || scale == 0.0f;
}

}  // namespace

// Works in the box's own frame, where it is the cube [-1, 1]^3, so rotation, scale and shear need
// no special case; t stays in world units because the frame change is affine.
std::optional<RaycastHit> OrientedBox::IntersectRay(const glm::vec3& origin, const glm::vec3& dir,
                                                    float maxDistance) const {
  const OrientedBox& box = *this;
  const float det = glm::determinant(box.halfAxes);
  if (IsDegenerate(box.halfAxes, det)) return std::nullopt;
  const glm::mat3 toLocal = glm::inverse(box.halfAxes);
  const glm::vec3 o = toLocal * (origin - box.center);
  const glm::vec3 d = toLocal * dir;

  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-12f) {
      if (std::fabs(o[k]) > 1.0f) return std::nullopt;  // parallel to the slab and outside it
      continue;
    }
    float t1 = (-1.0f - o[k]) / d[k];
    float t2 = (1.0f - o[k]) / d[k];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = k;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return std::nullopt;
  }
  // tEnter <= 0: the origin is inside (or on) the box, or the box lies behind the ray.
  if (enterAxis < 0 || !(tEnter > 0.0f) || tEnter > maxDistance) return std::nullopt;

  RaycastHit hit;
  hit.distance = tEnter;
  hit.point = origin + dir * tEnter;
  // The outward normal of face k is row k of the inverse frame, pointing against the ray.
  const glm::vec3 row(toLocal[0][enterAxis], toLocal[1][enterAxis], toLocal[2][enterAxis]);
  hit.normal = glm::normalize(row) * (d[enterAxis] > 0.0f ? -1.0f : 1.0f);
  return hit;
}

bool OrientedBox::Contains(const glm::vec3& point) const {
  const float det = glm::determinant(halfAxes);
  if (det == 0.0f) return false;
  const glm::vec3 u = glm::inverse(halfAxes) * (point - center);
  return glm::abs(u.x) <= 1.0f && glm::abs(u.y) <= 1.0f && glm::abs(u.z) <= 1.0f;
}

}  // namespace engine
