#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace engine {
namespace {

// A box flatter than this (relative volume) has no inside for a ray to enter; a box scaled to
// nothing while it shrinks away is skipped rather than producing NaNs.
constexpr float kDegenerateVolume = 1e-6f;

bool IsDegenerate(const glm::mat3& axes, float det) {
  const float scale = glm::length(axes[0]) * glm::length(axes[1]) * glm::length(axes[2]);
  return !(std::fabs(det) > kDegenerateVolume * scale) || scale == 0.0f;
}

// Ray against a box, with `dir` of unit length. Works in the box's own frame, where it is the cube
// [-1, 1]^3, so rotation, scale and shear need no special case; t stays in world units because
// the frame change is affine.
std::optional<RaycastHit> IntersectBox(const OrientedBox& box, const glm::vec3& origin,
                                       const glm::vec3& dir, float maxDistance) {
  const float det = glm::determinant(box.halfAxes);
  if (IsDegenerate(box.halfAxes, det)) return std::nullopt;
  const glm::mat3 toLocal = glm::inverse(box.halfAxes);
  const glm::vec3 o = toLocal * (origin - box.center);
  const glm::vec3 d = toLocal * dir;

  float tEnter = -PhysicsSystem::kInfinity;
  float tExit = PhysicsSystem::kInfinity;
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

// Separating-axis test of an axis-aligned box against an oriented one. The candidate axes are the
// face normals of both and the cross products of their edges; for a sheared box the face normals
// are the cross products of its edge pairs. Axes too short to normalise are parallel edges (or a
// flattened box) and are covered by the others.
bool Overlaps(const glm::vec3& aCenter, const glm::vec3& aHalf, const OrientedBox& b) {
  const glm::vec3 d = b.center - aCenter;
  const glm::vec3 e[3] = {b.halfAxes[0], b.halfAxes[1], b.halfAxes[2]};
  auto separated = [&](glm::vec3 axis) {
    const float len2 = glm::dot(axis, axis);
    if (len2 < 1e-12f) return false;
    axis /= std::sqrt(len2);
    const float ra =
        std::fabs(axis.x) * aHalf.x + std::fabs(axis.y) * aHalf.y + std::fabs(axis.z) * aHalf.z;
    const float rb = std::fabs(glm::dot(axis, e[0])) + std::fabs(glm::dot(axis, e[1])) +
                     std::fabs(glm::dot(axis, e[2]));
    // A little slack so boxes that merely touch are not split apart by rounding.
    return std::fabs(glm::dot(axis, d)) > ra + rb + 1e-5f;
  };
  const glm::vec3 world[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto& axis : world) {
    if (separated(axis)) return false;
  }
  for (int i = 0; i < 3; ++i) {
    if (separated(glm::cross(e[(i + 1) % 3], e[(i + 2) % 3]))) return false;
  }
  for (const auto& w : world) {
    for (const auto& edge : e) {
      if (separated(glm::cross(w, edge))) return false;
    }
  }
  return true;
}

}  // namespace

template <class Visit>
void PhysicsSystem::ForEachCandidate(std::uint32_t layerMask, Visit&& visit) const {
  for (BoxCollider* c : colliders_) {
    if (!c) continue;
    if (!LayerMask::Contains(layerMask, c->gameObject()->layer)) continue;
    if (!c->isQueryable()) continue;
    visit(c);
  }
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const glm::vec3& origin,
                                                  const glm::vec3& direction, float maxDistance,
                                                  std::uint32_t layerMask) const {
  std::vector<RaycastHit> hits;
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return hits;
  const glm::vec3 dir = direction / len;
  ForEachCandidate(layerMask, [&](BoxCollider* c) {
    if (auto hit = IntersectBox(c->worldBox(), origin, dir, maxDistance)) {
      hit->collider = c;
      hits.push_back(*hit);
    }
  });
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask) const {
  std::optional<RaycastHit> best;
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return best;
  const glm::vec3 dir = direction / len;
  ForEachCandidate(layerMask, [&](BoxCollider* c) {
    auto hit = IntersectBox(c->worldBox(), origin, dir, maxDistance);
    if (hit && (!best || hit->distance < best->distance)) {
      hit->collider = c;
      best = hit;
    }
  });
  return best;
}

std::vector<BoxCollider*> PhysicsSystem::OverlapBox(const glm::vec3& center,
                                                    const glm::vec3& halfExtents,
                                                    std::uint32_t layerMask) const {
  std::vector<BoxCollider*> found;
  const glm::vec3 half = glm::max(halfExtents, glm::vec3(0.0f));
  ForEachCandidate(layerMask, [&](BoxCollider* c) {
    if (Overlaps(center, half, c->worldBox())) found.push_back(c);
  });
  return found;
}

const std::vector<BoxCollider*>& PhysicsSystem::colliders() const {
  Compact();
  return colliders_;
}

void PhysicsSystem::Compact() const {
  if (holes_ == 0) return;
  std::size_t kept = 0;
  for (BoxCollider* c : colliders_) {
    if (!c) continue;
    c->physicsIndex_ = static_cast<std::ptrdiff_t>(kept);
    colliders_[kept++] = c;
  }
  colliders_.resize(kept);
  holes_ = 0;
}

void PhysicsSystem::Register(BoxCollider* collider) {
  if (collider->physicsIndex_ >= 0) return;
  collider->physicsIndex_ = static_cast<std::ptrdiff_t>(colliders_.size());
  colliders_.push_back(collider);
}

void PhysicsSystem::OnComponentDestroyed(Component* component) {
  auto* collider = dynamic_cast<BoxCollider*>(component);
  if (!collider || collider->physicsIndex_ < 0) return;
  const auto index = static_cast<std::size_t>(collider->physicsIndex_);
  if (index >= colliders_.size() || colliders_[index] != collider) return;
  colliders_[index] = nullptr;
  collider->physicsIndex_ = -1;
  if (++holes_ * 2 > colliders_.size()) Compact();
}

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
