#pragma once
// The render data of one scene that is shown this frame: every enabled mesh renderer, sprite,
// particle system and trail on an active object, in the order they were shown. A front-end walks
// these lists instead of the whole scene, so a frame costs what is on screen, not what exists.
// Nothing in the game reads them: the lists only follow what OnEnable and OnDisable say.

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;

class RenderSystem : public SceneSystem {
 public:
  explicit RenderSystem(Scene&) {}

  const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
  const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }

  // Called by the components themselves when shown and hidden; adding twice keeps one entry.
  void Add(MeshRenderer* renderer) { AddTo(meshes_, renderer); }
  void Remove(MeshRenderer* renderer) { RemoveFrom(meshes_, renderer); }
  void Add(SpriteRenderer* sprite) { AddTo(sprites_, sprite); }
  void Remove(SpriteRenderer* sprite) { RemoveFrom(sprites_, sprite); }
  void Add(ParticleSystem* system) { AddTo(particles_, system); }
  void Remove(ParticleSystem* system) { RemoveFrom(particles_, system); }
  void Add(TrailRenderer* trail) { AddTo(trails_, trail); }
  void Remove(TrailRenderer* trail) { RemoveFrom(trails_, trail); }

  void OnComponentDestroyed(Component* component) override;

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  // Order kept: it is the order things were shown, which decides what is drawn over what among
  // blended pieces of one kind.
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }

  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<ParticleSystem*> particles_;
  std::vector<TrailRenderer*> trails_;
};

}  // namespace engine
