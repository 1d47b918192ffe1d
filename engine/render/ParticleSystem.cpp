/*
 * Ages, removes and emits particles in Simulate, which Update drives with the scene's game time.
 * Play restarts the clocks that Simulate advances, and playing_ can outlast emitting_ while
 * particles are still alive.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ParticleSystem::Play() {
  playing_ = true;
  emitting_ = true;
  elapsed_ = 0.0f;
  emitDebt_ = 0.0f;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  const glm::vec3 at = gameObject() ? transform()->position() : glm::vec3(0.0f);
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.color = startColor;
    p.position = at;
    p.lifetime = startLifetime;
    // Numbering goes on across calls: after 10 particles, a burst of 3 gets seeds 10, 11 and 12.
    p.seed = static_cast<std::uint32_t>(emittedCount_ + i);
    particles_.push_back(p);
  }
  emittedCount_ += count;
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Ageing comes before emission, so particles born in this step start at age 0.
  for (auto& p : particles_) p.age += dt;
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (emitting_) {
    // Only the part of this step that falls inside the emission window emits.
    float window = dt;
    // With duration 1, elapsed_ 0.75 and dt 0.5, only 0.25 seconds emit.
    if (!loop) window = std::max(0.0f, std::min(dt, duration - elapsed_));
    elapsed_ += dt;
    // At 10 per second and steps of 0.016, each step owes 0.16; the seventh reaches 1.12, emits
    // one particle and carries 0.12.
    emitDebt_ += rateOverTime * window;
    const float whole = std::floor(emitDebt_);
    emitDebt_ -= whole;
    Emit(static_cast<int>(whole));
    if (!loop && elapsed_ >= duration) emitting_ = false;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  scene().GetSystem<RenderSystem>().Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop(true);
  scene().GetSystem<RenderSystem>().Remove(this);
}

void ParticleSystem::Update() {
  // Particles from a direct Emit must age too, even when the effect is not playing.
  if (playing_ || !particles_.empty()) Simulate(static_cast<float>(scene().clock().deltaTime));
}

}  // namespace engine
