/*
 * Converts between world space and screen pixels by way of the camera's local space, where z is
 * depth, and a square running from -1 to 1 across the screen. Both directions scale by the same
 * half extent, which keeps them inverse to each other, and rays are built from the screen-to-world
 * direction. While enabled, a camera is listed in its scene's CameraSystem, which main() searches.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::main() {
  Scene* scene = Scene::Current();
  return scene ? scene->GetSystem<CameraSystem>().main() : nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::vec2 Camera::HalfExtentPerDepth() const {
  // A fieldOfView of 90 gives tan(45 degrees) = 1, so the view reaches one unit up per unit of
  // depth.
  const float halfHeight =
      orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
  return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 local = glm::inverse(transform()->rotation()) * (world - transform()->position());
  glm::vec2 ndc = glm::vec2(local) / HalfExtentPerDepth();
  if (!orthographic) ndc /= local.z;
  const glm::vec2 pixels(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
  // Maps -1..1 to 0..size: on a 1080 pixel width, 0 lands on 540.
  const glm::vec2 screen = (ndc + 1.0f) * 0.5f * pixels;
  return {screen, local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const glm::vec2 pixels(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
  const glm::vec2 ndc = glm::vec2(screen) / pixels * 2.0f - 1.0f;
  glm::vec2 xy = ndc * HalfExtentPerDepth();
  if (!orthographic) xy *= screen.z;
  const glm::vec3 local(xy, screen.z);
  return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint({screen, nearClipPlane});
  // Perspective rays aim at depth 1 rather than the near plane, since a nearClipPlane of 0 would
  // leave a zero vector to normalise.
  ray.direction =
      orthographic ? transform()->rotation() * kWorldForward
                   : glm::normalize(ScreenToWorldPoint({screen, 1.0f}) - transform()->position());
  return ray;
}

void Camera::OnEnable() { scene().GetSystem<CameraSystem>().Add(this); }
void Camera::OnDisable() { scene().GetSystem<CameraSystem>().Remove(this); }

}  // namespace engine
