/*
 * Files a snapshot of collider boxes under the x-z cells they cover, then answers ray casts from
 * the cells under the ray's bounding rectangle. The constructor fills entries_ in joining order,
 * and both the cell lists and everywhere_ hold indices into it. Height plays no part in the
 * filing. A ray that spans too many cells or is not finite tests every entry instead.
 */
#include "engine/physics/ColliderGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

// Beyond this many cells a side, a box or a ray is not worth filing by cell.
constexpr std::int64_t kMaxCellsPerSide = 64;

// Half size of the world-aligned box around an oriented one: half axes (1,0,1), (0,1,0) and
// (-1,0,1) give (2,1,2).
glm::vec3 Extent(const OrientedBox& box) {
  return glm::abs(box.halfAxes[0]) + glm::abs(box.halfAxes[1]) + glm::abs(box.halfAxes[2]);
}

}  // namespace

std::int64_t ColliderGrid::Cell(float v) const {
  // Rounding down rather than towards zero keeps cells equally wide on both sides of 0: with a
  // side of 2, -0.5 falls in cell -1.
  return static_cast<std::int64_t>(std::floor(v / cell_));
}

ColliderGrid::ColliderGrid(const PhysicsSystem& physics, std::uint32_t layerMask, float cellSize)
    : cell_(cellSize > 0.0f ? cellSize : 1.0f) {
  for (BoxCollider* c : physics.colliders()) {
    if (!LayerMask::Contains(layerMask, c->gameObject()->layer) || !c->isQueryable()) continue;
    const auto index = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back({c, c->worldBox()});
    const OrientedBox& box = entries_.back().box;
    const glm::vec3 lo = box.center - Extent(box);
    const glm::vec3 hi = box.center + Extent(box);
    // The finite test has to come first, because converting an infinite or NaN cell number to an
    // integer is undefined.
    if (!std::isfinite(lo.x + lo.z + hi.x + hi.z) || Cell(hi.x) - Cell(lo.x) > kMaxCellsPerSide ||
        Cell(hi.z) - Cell(lo.z) > kMaxCellsPerSide) {
      everywhere_.push_back(index);
      continue;
    }
    for (std::int64_t ix = Cell(lo.x); ix <= Cell(hi.x); ++ix) {
      for (std::int64_t iz = Cell(lo.z); iz <= Cell(hi.z); ++iz)
        cells_[Key(ix, iz)].push_back(index);
    }
  }
}

std::optional<RaycastHit> ColliderGrid::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) const {
  std::optional<RaycastHit> best;
  std::uint32_t bestIndex = 0;
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return best;
  const glm::vec3 dir = direction / len;
  const auto test = [&](std::uint32_t index) {
    auto hit = entries_[index].box.IntersectRay(origin, dir, maxDistance);
    if (!hit) return;
    // Cells are not visited in joining order, so ties need the index comparison. A box filed in
    // several cells may be tested repeatedly, which leaves the result unchanged.
    if (!best || hit->distance < best->distance ||
        (hit->distance == best->distance && index < bestIndex)) {
      hit->collider = entries_[index].collider;
      best = hit;
      bestIndex = index;
    }
  };
  const glm::vec3 end = origin + dir * maxDistance;
  const glm::vec3 lo = glm::min(origin, end);
  const glm::vec3 hi = glm::max(origin, end);
  if (!std::isfinite(lo.x + lo.z + hi.x + hi.z) || Cell(hi.x) - Cell(lo.x) > kMaxCellsPerSide ||
      Cell(hi.z) - Cell(lo.z) > kMaxCellsPerSide) {
    for (std::uint32_t i = 0; i < entries_.size(); ++i) test(i);
    return best;
  }
  for (std::uint32_t i : everywhere_) test(i);
  for (std::int64_t ix = Cell(lo.x); ix <= Cell(hi.x); ++ix) {
    for (std::int64_t iz = Cell(lo.z); iz <= Cell(hi.z); ++iz) {
      auto it = cells_.find(Key(ix, iz));
      if (it == cells_.end()) continue;
      for (std::uint32_t i : it->second) test(i);
    }
  }
  return best;
}

}  // namespace engine
