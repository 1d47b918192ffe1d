#pragma once
// Gives both layers of a two-layer particle effect one start colour.

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ParticleColorSetter : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> particleSystem1;
  engine::Ref<engine::ParticleSystem> particleSystem2;

  // Both layers emit `color` from now on; particles already alive keep theirs. A layer left unset
  // in the scene is skipped.
  void SetColor(const engine::Color& color);
};

}  // namespace game
