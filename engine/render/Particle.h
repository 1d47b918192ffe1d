#pragma once
// One live particle of a ParticleSystem, as data: the colour it was born with and its age.

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine {

struct Particle {
  Color color{1.0f};
  glm::vec3 position{0.0f};  // world position of the emitter at birth
  float age = 0.0f;          // seconds of game time since birth
  float lifetime = 1.0f;
};

}  // namespace engine
