#pragma once
// The cameras of one scene that are shown, in the order they were shown; Camera::main() reads it.

#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Camera;

class CameraSystem : public SceneSystem {
 public:
  explicit CameraSystem(Scene&) {}

  // The first camera marked main; empty when none is shown.
  Camera* main() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }

  void Add(Camera* camera);
  void Remove(Camera* camera);
  void OnComponentDestroyed(Component* component) override;

 private:
  std::vector<Camera*> cameras_;
};

}  // namespace engine
