/*
 * Samples the shown trails once the frame ends and takes destroyed components out of the lists.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RenderSystem::Tick(FramePhase phase) {
  if (phase != FramePhase::EndOfFrame) return;
  const double now = scene_.clock().time;
  for (TrailRenderer* trail : trails()) trail->Sample(now);
}

void RenderSystem::OnComponentDestroyed(Component* component) {
  // OnDisable runs before destruction; this only covers components destroyed while never shown.
  if (auto* m = dynamic_cast<MeshRenderer*>(component)) meshes_.Remove(m);
  // The cast finds the type only while the component is whole, so this must run before its
  // destructor. Removing one that is not listed does nothing.
  if (auto* s = dynamic_cast<SpriteRenderer*>(component)) sprites_.Remove(s);
  if (auto* p = dynamic_cast<ParticleSystem*>(component)) particles_.Remove(p);
  if (auto* t = dynamic_cast<TrailRenderer*>(component)) trails_.Remove(t);
}

}  // namespace engine
