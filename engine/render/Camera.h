#pragma once
// A camera as data and its projections. It stands at its transform's world position and looks
// along its forward axis (+z) with +y up; its scale is ignored. The image covers the whole screen
// (Screen::width() x Screen::height() pixels, origin bottom left).
//   Perspective: fieldOfView is the vertical angle in degrees.
//   Orthographic: orthographicSize is half the height of the view in world units.
// Screen points carry a depth in z: the distance from the camera along its forward axis, in world
// units (not the distance to the point).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Ray.h"

namespace engine {

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Main() answers the first shown, enabled camera that has this set.
  bool isMainCamera = true;

  // The first enabled camera on an active object of the current scene marked isMainCamera, in the
  // order they were shown; empty when there is none.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World point to screen pixels; z is the point's depth. A point on the camera's plane (depth 0)
  // of a perspective camera has no image: x and y are then not finite. Points behind a perspective
  // camera (negative depth) come out mirrored through the screen centre, with their negative depth.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // Screen pixels with a depth in z to a world point: the inverse of WorldToScreenPoint. Depth 0 on
  // a perspective camera gives the camera's position.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // The ray through a screen point, starting on the near clip plane, with unit direction (the
  // forward axis for an orthographic camera). A z given with the point is ignored.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const {
    return ScreenPointToRay(glm::vec2(screen));
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half the size of the view at depth 1 (perspective) or at any depth (orthographic).
  glm::vec2 HalfExtentPerDepth() const;
};

}  // namespace engine
