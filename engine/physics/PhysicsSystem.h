#pragma once
// The box colliders of one scene and the queries over them. Reach it through Physics (the current
// scene) or scene.GetSystem<PhysicsSystem>().
//
// Every query reads each collider's world transform at the moment of the call, so objects moved
// this frame are found where they are now. Only colliders whose layer is in `layerMask` and that
// are queryable (enabled, on an active object) take part; the layer test comes first, so a query
// against one layer costs little for the colliders of other layers.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BoxCollider;

class PhysicsSystem : public SceneSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsSystem(Scene&) {}

  // Every collider the ray enters within `maxDistance`, nearest first; equal distances keep the
  // order in which the colliders joined the scene. A ray whose origin lies inside a box (or on its
  // surface) does not hit that box. `direction` need not be unit length; a zero direction, a
  // negative or NaN distance hit nothing.
  std::vector<RaycastHit> RaycastAll(
      const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
      std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers) const;
  // The nearest hit of RaycastAll, or nothing. Allocates nothing.
  std::optional<RaycastHit> Raycast(
      const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
      std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers) const;
  // Colliders whose box shares any point with the axis-aligned box `center` ± `halfExtents`
  // (touching counts), in the order they joined the scene. Negative half-extents are taken as 0.
  std::vector<BoxCollider*> OverlapBox(
      const glm::vec3& center, const glm::vec3& halfExtents,
      std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers) const;

  // Colliders registered with this scene (queryable or not), in joining order.
  const std::vector<BoxCollider*>& colliders() const;

  // Called by BoxCollider; a collider joins once.
  void Register(BoxCollider* collider);
  void OnComponentDestroyed(Component* component) override;

 private:
  template <class Visit>
  void ForEachCandidate(std::uint32_t layerMask, Visit&& visit) const;

  // Closes the holes left by destroyed colliders, keeping the joining order.
  void Compact() const;

  // Destroyed colliders leave a null hole, closed in one pass once holes are half the list: a
  // board cleared at once costs time linear in its colliders, not quadratic.
  mutable std::vector<BoxCollider*> colliders_;
  mutable std::size_t holes_ = 0;
};

}  // namespace engine
