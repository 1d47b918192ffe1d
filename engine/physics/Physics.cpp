/*
 * Forwards each static query, arguments unchanged, to the physics system that System() finds.
 */
#include "engine/physics/Physics.h"

namespace engine {

// A scene must be current, since its pointer is used straight away. The system is looked up on
// each call rather than kept, so a change of scene takes effect with the next query.
PhysicsSystem& Physics::System() { return Scene::Current()->GetSystem<PhysicsSystem>(); }

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask) {
  return System().RaycastAll(origin, direction, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, std::uint32_t layerMask) {
  return System().Raycast(origin, direction, maxDistance, layerMask);
}

std::vector<BoxCollider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                              std::uint32_t layerMask) {
  return System().OverlapBox(center, halfExtents, layerMask);
}

}  // namespace engine
