/*
 * Offers the physics queries as static functions, so a caller needs no scene or system in hand;
 * the class itself holds no state.
 */
#pragma once
// Physics queries on the current scene (Scene::Current()). See PhysicsSystem for the contracts.

#include "engine/physics/PhysicsSystem.h"

namespace engine {

class Physics {
 public:
  static constexpr float kInfinity = PhysicsSystem::kInfinity;

  static std::vector<RaycastHit> RaycastAll(
      const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
      std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
  static std::optional<RaycastHit> Raycast(
      const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
      std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
  // The default mask leaves out the Ignore Raycast layer here too, although no ray is involved.
  static std::vector<BoxCollider*> OverlapBox(
      const glm::vec3& center, const glm::vec3& halfExtents,
      std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
  static PhysicsSystem& System();
};

}  // namespace engine
