#pragma once
// A still picture of the colliders of some layers, for many short ray casts in a row (the gray
// check of a whole board casts one per stack): built once in time linear in the colliders, each
// ray of bounded length then tests only the colliders in the grid cells its path crosses, instead
// of every collider. The answers are Physics::Raycast's for the scene as it was when the grid was
// built: it holds while no collider moves, joins, leaves or changes its enabled state.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/physics/OrientedBox.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BoxCollider;
class PhysicsSystem;

class ColliderGrid {
 public:
  // `cellSize`: the side of a grid cell on the x-z plane, in world units; about the size of the
  // colliders suits best.
  ColliderGrid(const PhysicsSystem& physics, std::uint32_t layerMask, float cellSize = 2.0f);

  // The nearest collider the ray enters within `maxDistance`, as PhysicsSystem::Raycast: equal
  // distances go to the collider that joined the scene first.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance) const;

 private:
  struct Entry {
    BoxCollider* collider;
    OrientedBox box;
  };
  std::int64_t Key(std::int64_t ix, std::int64_t iz) const { return ix * 1000003 + iz; }
  std::int64_t Cell(float v) const;

  float cell_;
  std::vector<Entry> entries_;  // in joining order
  std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;
  std::vector<std::uint32_t> everywhere_;  // boxes too large to file by cell
};

}  // namespace engine
