/*
 * Keeps the scene's enabled cameras in the order they were added, without duplicates, and picks
 * the main one from them. The list does not own its cameras, so a destroyed camera must be taken
 * out.
 */
#include "engine/render/CameraSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace engine {

Camera* CameraSystem::main() const {
  for (Camera* c : cameras_) {
    // Both conditions are read on each call, so changing isMainCamera needs no new registration.
    if (c->isMainCamera && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

void CameraSystem::Add(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) {
    cameras_.push_back(camera);
  }
}

void CameraSystem::Remove(Camera* camera) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

void CameraSystem::OnComponentDestroyed(Component* component) {
  if (auto* camera = dynamic_cast<Camera*>(component)) Remove(camera);
}

}  // namespace engine
