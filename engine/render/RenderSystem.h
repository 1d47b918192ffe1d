#pragma once
// The render data of one scene that is shown this frame: every enabled mesh renderer, sprite,
// particle system and trail on an active object, in the order they were shown. A front-end walks
// these lists instead of the whole scene, so a frame costs what is on screen, not what exists.
// Nothing in the game reads them: the lists only follow what OnEnable and OnDisable say.
//
// At the end of every frame it samples each shown trail at the frame's game time, after the
// frame's updates and tweens have moved things: a trail grows with the scene's own frames,
// whether anything draws them or not, so a headless run holds what a window shows.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;

class RenderSystem : public SceneSystem {
 public:
  explicit RenderSystem(Scene& scene) : scene_(scene) {}

  void Tick(FramePhase phase) override;

  const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_.items(); }
  const std::vector<SpriteRenderer*>& sprites() const { return sprites_.items(); }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_.items(); }
  const std::vector<TrailRenderer*>& trails() const { return trails_.items(); }

  // Called by the components themselves when shown and hidden; adding twice keeps one entry.
  void Add(MeshRenderer* renderer) { meshes_.Add(renderer); }
  void Remove(MeshRenderer* renderer) { meshes_.Remove(renderer); }
  void Add(SpriteRenderer* sprite) { sprites_.Add(sprite); }
  void Remove(SpriteRenderer* sprite) { sprites_.Remove(sprite); }
  void Add(ParticleSystem* system) { particles_.Add(system); }
  void Remove(ParticleSystem* system) { particles_.Remove(system); }
  void Add(TrailRenderer* trail) { trails_.Add(trail); }
  void Remove(TrailRenderer* trail) { trails_.Remove(trail); }

  void OnComponentDestroyed(Component* component) override;

  // Entries the lists hold, holes left by removals included: at most about twice what is shown,
  // whether or not anything reads the lists (headless play never does).
  std::size_t heldEntries() const {
    return meshes_.held() + sprites_.held() + particles_.held() + trails_.held();
  }

 private:
  // One list of shown pieces. Order kept: it is the order things were shown, which decides what
  // is drawn over what among blended pieces of one kind. Adding and removing cost O(1): a removal
  // leaves a hole that the next read closes, or the removal itself once holes are half the list,
  // so hiding a whole board costs linear time, not a search and a shift per piece, and a list
  // nobody reads does not grow with every piece ever shown.
  template <class T>
  class ShownList {
   public:
    void Add(T* item) {
      if (!index_.emplace(item, list_.size()).second) return;
      list_.push_back(item);
    }
    void Remove(T* item) {
      auto it = index_.find(item);
      if (it == index_.end()) return;
      list_[it->second] = nullptr;
      index_.erase(it);
      if (++holes_ * 2 > list_.size()) Close();
    }
    const std::vector<T*>& items() const {
      if (holes_ > 0) Close();
      return list_;
    }
    std::size_t held() const { return list_.size(); }

   private:
    void Close() const {
      std::erase(list_, nullptr);
      for (std::size_t i = 0; i < list_.size(); ++i) index_[list_[i]] = i;
      holes_ = 0;
    }

    mutable std::vector<T*> list_;
    mutable std::unordered_map<const T*, std::size_t> index_;
    mutable std::size_t holes_ = 0;
  };

  Scene& scene_;
  ShownList<MeshRenderer> meshes_;
  ShownList<SpriteRenderer> sprites_;
  ShownList<ParticleSystem> particles_;
  ShownList<TrailRenderer> trails_;
};
}  // namespace engine
