#pragma once
// A colour: four floats r, g, b, a in the range 0 to 1.
#include <glm/glm.hpp>

namespace engine {
using Color = glm::vec4;
}  // namespace engine
