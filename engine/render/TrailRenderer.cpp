/*
 * Trims and extends a trail each time it is sampled, and keeps it listed in the RenderSystem while
 * enabled.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void TrailRenderer::Sample(double now) {
  // Runs before the emitting check, so a trail that stopped emitting still shrinks.
  points_.erase(std::remove_if(points_.begin(), points_.end(),
                               [&](const Point& p) { return now - p.time > time; }),
                points_.end());
  if (!emitting || !isActiveAndEnabled()) return;
  const glm::vec3 at = transform()->position();
  // Measured from the last kept point, so slow movement adds up: at 0.04 per frame and a minimum
  // of 0.1, the third frame adds one.
  if (!points_.empty() && glm::distance(points_.back().position, at) < minVertexDistance) return;
  points_.push_back({at, now});
}

void TrailRenderer::OnEnable() { scene().GetSystem<RenderSystem>().Add(this); }
void TrailRenderer::OnDisable() { scene().GetSystem<RenderSystem>().Remove(this); }

}  // namespace engine
