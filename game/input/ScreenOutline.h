#pragma once
// What a pickable object shows of itself on screen, for picking by touch: its outline as a convex
// polygon in screen pixels (origin bottom left). A stack is a round column of plates, so its
// outline is the hull of its top and bottom discs; any other pickable box (the lid of a closed
// mystery tray) is the hull of its corners.

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

namespace game {

using ScreenPolygon = std::vector<glm::vec2>;

// The outline of `collider` as `camera` shows it; `round`: the box holds a round column (its
// horizontal half-size is the radius).
ScreenPolygon ScreenOutline(const engine::Camera& camera, const engine::BoxCollider& collider,
                            bool round);
// The top disc of a round column as `camera` shows it: the face a player sees and touches.
ScreenPolygon ScreenTopFace(const engine::Camera& camera, const engine::BoxCollider& collider);

// The convex hull of `points`, counter-clockwise.
ScreenPolygon ConvexHull(std::vector<glm::vec2> points);
// Edges included. `polygon` is convex and counter-clockwise (as ConvexHull answers).
bool PolygonContains(const ScreenPolygon& polygon, glm::vec2 point);
// 0 inside, else the distance to the nearest edge.
float DistanceToPolygon(const ScreenPolygon& polygon, glm::vec2 point);

}  // namespace game
