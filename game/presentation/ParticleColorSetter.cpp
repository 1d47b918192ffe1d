/*
 * Copies one colour into the start colour of each particle system reference that is set.
 */
#include "game/presentation/ParticleColorSetter.h"

#include "engine/render/ParticleSystem.h"

namespace game {

void ParticleColorSetter::SetColor(const engine::Color& color) {
  if (particleSystem1) particleSystem1->startColor = color;
  if (particleSystem2) particleSystem2->startColor = color;
}

}  // namespace game
