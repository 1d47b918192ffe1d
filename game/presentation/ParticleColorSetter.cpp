#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/presentation/ParticleColorSetter.h"

namespace game {

void ParticleColorSetter::SetColor(const engine::Color& color) {}

}  // namespace game
