#pragma once
// A particle effect as data. Each particle takes startColor at the moment it is born and keeps it,
// so changing startColor while the effect plays tints only particles emitted afterwards.
//
// Playing: a burst of `burstCount` particles at Play, then `rateOverTime` particles per second of
// game time for `duration` seconds (for ever when `loop`). Particles live `startLifetime` seconds.
// The effect counts as playing until Stop, or (when not looping) until emission has ended and its
// last particle has died. With playOnAwake it plays each time its object is shown, as effects are
// shown by activating their object; hiding the object stops it and clears its particles.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Particle.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  float startLifetime = 1.0f;
  float duration = 1.0f;
  bool loop = false;
  float rateOverTime = 10.0f;
  int burstCount = 0;
  bool playOnAwake = true;

  // Restarts emission from the beginning of `duration`; live particles stay.
  void Play();
  // Stops emitting and playing; live particles finish their lives unless cleared.
  void Stop(bool clear = false);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }

  // Emits `count` particles now, whether playing or not.
  void Emit(int count);
  void Clear() { particles_.clear(); }

  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Particles born since the component was created.
  std::int64_t emittedCount() const { return emittedCount_; }

  // Advances the effect by `dt` seconds; Update does this with the frame's game time.
  void Simulate(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool wantsUpdate() const override { return true; }

 private:
  std::vector<Particle> particles_;
  std::int64_t emittedCount_ = 0;
  float elapsed_ = 0.0f;
  float emitDebt_ = 0.0f;  // fractional particles carried to the next step
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
