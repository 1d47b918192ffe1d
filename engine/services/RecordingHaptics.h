#pragma once
// Haptics that vibrate nothing and keep every impulse, in order.

#include <vector>

#include "engine/services/HapticsService.h"

namespace engine {

class RecordingHaptics : public HapticsService {
 public:
  void Light() override { impulses_.push_back(HapticImpulse::Light); }
  void Medium() override { impulses_.push_back(HapticImpulse::Medium); }
  void Heavy() override { impulses_.push_back(HapticImpulse::Heavy); }

  const std::vector<HapticImpulse>& impulses() const { return impulses_; }
  void Clear() { impulses_.clear(); }

 private:
  std::vector<HapticImpulse> impulses_;
};

}  // namespace engine
