#pragma once
// A new screen size while the game runs: the screen and safe area change, and the camera fitting
// and the safe-area layout run again as they did at the start, from the camera and board as they
// were built, so repeated resizes do not add up.

#include <glm/glm.hpp>

#include "platform/app/AppEvents.h"

namespace game {
struct GameSceneRefs;
}

namespace platform {

class ScreenFit {
 public:
  // Before the first frame: keeps the camera and board as built.
  void Remember(const game::GameSceneRefs& refs);
  // After the first frame (the fitting at the start has run).
  void Apply(game::GameSceneRefs& refs, const ScreenChange& change);

 private:
  bool remembered_ = false;
  glm::vec3 cameraPosition_{0.0f};
  float orthographicSize_ = 0.0f;
  float fieldOfView_ = 0.0f;
  glm::vec3 boardPosition_{0.0f};
  glm::vec3 waitingAnchor_{0.0f};  // where the next target waits, before the wide-screen shift
};

}  // namespace platform
