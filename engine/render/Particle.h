#pragma once
// One live particle of a ParticleSystem, as data: the colour it was born with and its age.
// `seed` numbers the particle within its system (0 for the first ever emitted): a front-end that
// scatters a burst for show derives each particle's direction from it, so the picture is the same
// from frame to frame and nothing the game decides depends on it.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine {

struct Particle {
  Color color{1.0f};
  glm::vec3 position{0.0f};  // world position of the emitter at birth
  float age = 0.0f;          // seconds of game time since birth
  float lifetime = 1.0f;
  std::uint32_t seed = 0;
};

}  // namespace engine
