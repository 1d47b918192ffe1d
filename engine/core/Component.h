#pragma once
// Behaviour attached to a GameObject. The scene calls the hooks below; a component overrides the
// ones it needs:
//   Awake      once, when the object first exists and is active (after a whole template has been
//              built, so every sibling and child is there);
//   OnEnable   after Awake and every time the object is shown again;
//   Start      once, before the first frame after creation in which the component is active;
//   Update     every frame while active, if wantsUpdate() answers true;
//   OnDisable  when the object is hidden, or before it is destroyed;
//   OnDestroy  when its destruction takes effect at the end of the frame (only if Awake ran).

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/schedule/Coroutine.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Scene& scene() const;

  // A disabled component gets no Update and counts as hidden; its object stays as it is.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Delayed sequences owned by this component. The sequence runs at once up to its first wait.
  // It is stopped, never resumed again, when this component is destroyed.
  CoroutineHandle StartCoroutine(Co sequence);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Components that override Update answer true; the scene keeps only those in its frame list.
  virtual bool wantsUpdate() const { return false; }

 private:
  friend class Scene;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool startQueued_ = false;    // waiting for its Start at the next frame
  std::uint64_t serial_ = 0;    // creation order in the scene
};

}  // namespace engine
