/*
 * Forwards a component's requests to its object, its scene and the scene's Scheduler. Coroutines
 * are started with the component as owner, which is how StopAllCoroutines finds them.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

Transform* Component::transform() const { return &gameObject_->transform(); }

Scene& Component::scene() const { return gameObject_->scene(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While the object is hidden or Awake hasn't run, only the flag changes. Otherwise
  // enabledCalled_ keeps the scene's Enabled and Disabled calls paired.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  if (enabled && !enabledCalled_) {
    scene().Enabled(this);
  } else if (!enabled && enabledCalled_) {
    scene().Disabled(this);
  }
}

CoroutineHandle Component::StartCoroutine(Co sequence) {
  return scene().GetSystem<Scheduler>().Start(this, std::move(sequence));
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
  if (handle) scene().GetSystem<Scheduler>().Stop(handle.id());
}

void Component::StopAllCoroutines() { scene().GetSystem<Scheduler>().StopAll(this); }

}  // namespace engine
