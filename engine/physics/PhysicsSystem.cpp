/*
 * Keeps a scene's colliders in one list and answers ray and box queries by walking it. Register
 * appends a collider and stores its position in it; OnComponentDestroyed uses that position to
 * blank the slot, and Compact closes the blanks and renumbers the rest. Queries go through
 * ForEachCandidate and build each candidate's world box afresh. List order is joining order, which
 * the handling of equal distances relies on.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace engine {
namespace {

// Separating-axis test of an axis-aligned box against an oriented one. The candidate axes are the
// face normals of both and the cross products of their edges; for a sheared box the face normals
// are the cross products of its edge pairs. Axes too short to normalise are parallel edges (or a
// flattened box) and are covered by the others.
bool Overlaps(const glm::vec3& aCenter, const glm::vec3& aHalf, const OrientedBox& b) {
  const glm::vec3 d = b.center - aCenter;
  const glm::vec3 e[3] = {b.halfAxes[0], b.halfAxes[1], b.halfAxes[2]};
  // Projects both boxes onto the axis, where ra and rb are their reaches from their own centres.
  // Reaches of 1 and 1 with centres 3 apart leave a gap, as 3 exceeds 2.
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
    // For i = 0 this crosses e[1] and e[2], giving the normal of the faces they span.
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

// The visitor must not register colliders or compact the list, as either would change colliders_
// under this loop.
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
  // Written as negations so that NaN, which fails every comparison, is turned away as well; an
  // infinite distance passes.
  if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return hits;
  const glm::vec3 dir = direction / len;
  ForEachCandidate(layerMask, [&](BoxCollider* c) {
    if (auto hit = c->worldBox().IntersectRay(origin, dir, maxDistance)) {
      hit->collider = c;
      hits.push_back(*hit);
    }
  });
  // A stable sort leaves hits at equal distance in visiting order.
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
    auto hit = c->worldBox().IntersectRay(origin, dir, maxDistance);
    // Strictly less keeps the earlier collider on a tie, which matches the first element of
    // RaycastAll.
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
  // A negative half extent would shrink ra in the overlap test and could report a gap where the
  // boxes meet.
  const glm::vec3 half = glm::max(halfExtents, glm::vec3(0.0f));
  ForEachCandidate(layerMask, [&](BoxCollider* c) {
    if (Overlaps(center, half, c->worldBox())) found.push_back(c);
  });
  return found;
}

// Closing the blanks first lets callers such as ColliderGrid use the entries without a null check.
// The reference is to the live list, so later registrations and removals show through it.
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
    // kept never passes the reading position, so this overwrites only slots already read. [A,
    // null, B] becomes [A, B], and B's index drops from 2 to 1.
    colliders_[kept++] = c;
  }
  colliders_.resize(kept);
  holes_ = 0;
}

void PhysicsSystem::Register(BoxCollider* collider) {
  // An index of 0 or more marks a collider that has already joined.
  if (collider->physicsIndex_ >= 0) return;
  collider->physicsIndex_ = static_cast<std::ptrdiff_t>(colliders_.size());
  colliders_.push_back(collider);
}

void PhysicsSystem::OnComponentDestroyed(Component* component) {
  auto* collider = dynamic_cast<BoxCollider*>(component);
  if (!collider || collider->physicsIndex_ < 0) return;
  const auto index = static_cast<std::size_t>(collider->physicsIndex_);
  // Blanks the slot only if it still holds this very collider, so an index that does not match
  // cannot remove another one.
  if (index >= colliders_.size() || colliders_[index] != collider) return;
  colliders_[index] = nullptr;
  collider->physicsIndex_ = -1;
  // With four slots, the second blank gives 4 > 4 and waits; the third gives 6 > 4 and compacts.
  if (++holes_ * 2 > colliders_.size()) Compact();
}

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
