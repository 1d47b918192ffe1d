/*
 * Turns box colliders into convex screen polygons and measures points against them, so that
 * picking follows the shape on screen. Corners or rim points are projected through the camera,
 * then ConvexHull wraps them into an outline. The hull's winding matters: PolygonContains accepts
 * only the order ConvexHull produces.
 */
#include "game/input/ScreenOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

namespace game {
namespace {

// On a circle, 32 points leave the polygon's edges less than 0.5% of the radius inside the true
// rim.
constexpr int kDiscPoints = 32;
constexpr float kTwoPi = 6.2831853f;

// Positive when b lies left of the line from o to a (y up), zero when all three are in line:
// (0,0), (1,0), (0,1) gives 1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// A horizontal disc of the column, at `height` along the box's own up axis (-1 bottom, 1 top).
void AddDisc(const engine::Camera& camera, const engine::OrientedBox& box, float height,
             std::vector<glm::vec2>& out) {
  const glm::vec3 centre = box.center + box.halfAxes[1] * height;
  for (int i = 0; i < kDiscPoints; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(kDiscPoints);
    // The half axes serve as radii, so the rim touches the box's side faces and leaves its corners
    // out.
    const glm::vec3 p = centre + box.halfAxes[0] * std::cos(a) + box.halfAxes[2] * std::sin(a);
    out.push_back(glm::vec2(camera.WorldToScreenPoint(p)));
  }
}

}  // namespace

// Sorts the points, then builds the lower chain left to right and the upper one back, dropping
// every point that makes no left turn. A unit square with its centre added comes back as the four
// corners. Points all in line leave just the two ends.
ScreenPolygon ConvexHull(std::vector<glm::vec2> points) {
  std::sort(points.begin(), points.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  ScreenPolygon hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  // Starts at the second-to-last point, as the last already ends the lower chain; `lower` stops
  // the pops from eating into that chain.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  // The upper chain ends by adding the first point again, so that repeat is cut.
  hull.resize(k - 1);
  return hull;
}

// Points on an edge count as inside; fewer than three corners hold nothing.
bool PolygonContains(const ScreenPolygon& polygon, glm::vec2 point) {
  if (polygon.size() < 3) return false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    if (Cross(polygon[i], polygon[(i + 1) % polygon.size()], point) < 0.0f) return false;
  }
  return true;
}

float DistanceToPolygon(const ScreenPolygon& polygon, glm::vec2 point) {
  if (polygon.empty()) return std::numeric_limits<float>::infinity();
  if (PolygonContains(polygon, point)) return 0.0f;
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the edge: for (0,0) to (10,0) and point (13,4), t drops
    // from 1.3 to 1 and the distance is 5. A single-point polygon has zero length and uses t = 0.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::distance(point, a + ab * t));
  }
  return best;
}

ScreenPolygon ScreenOutline(const engine::Camera& camera, const engine::BoxCollider& collider,
                            bool round) {
  const engine::OrientedBox box = collider.worldBox();
  std::vector<glm::vec2> points;
  if (round) {
    // The hull of both rims also covers the column's side between them.
    AddDisc(camera, box, -1.0f, points);
    AddDisc(camera, box, 1.0f, points);
  } else {
    for (int i = 0; i < 8; ++i) {
      // Each bit of i picks one axis's sign, so i = 5 gives (1, -1, 1).
      const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
      points.push_back(glm::vec2(camera.WorldToScreenPoint(box.center + box.halfAxes * sign)));
    }
  }
  return ConvexHull(std::move(points));
}

ScreenPolygon ScreenTopFace(const engine::Camera& camera, const engine::BoxCollider& collider) {
  std::vector<glm::vec2> points;
  AddDisc(camera, collider.worldBox(), 1.0f, points);
  return ConvexHull(std::move(points));
}

}  // namespace game
