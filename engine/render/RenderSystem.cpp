#include "engine/render/RenderSystem.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RenderSystem::OnComponentDestroyed(Component* component) {
  // OnDisable runs before destruction; this only covers components destroyed while never shown.
  if (auto* m = dynamic_cast<MeshRenderer*>(component)) RemoveFrom(meshes_, m);
  if (auto* s = dynamic_cast<SpriteRenderer*>(component)) RemoveFrom(sprites_, s);
  if (auto* p = dynamic_cast<ParticleSystem*>(component)) RemoveFrom(particles_, p);
  if (auto* t = dynamic_cast<TrailRenderer*>(component)) RemoveFrom(trails_, t);
}

}  // namespace engine
