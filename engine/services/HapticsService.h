#pragma once
// The haptics plug-in: three impulses of fixed strength. Each call returns at once; the device
// plays the impulse on its own.

namespace engine {

enum class HapticImpulse { Light, Medium, Heavy };

const char* HapticImpulseName(HapticImpulse impulse);

class HapticsService {
 public:
  virtual ~HapticsService() = default;

  virtual void Light() = 0;
  virtual void Medium() = 0;
  virtual void Heavy() = 0;
};

}  // namespace engine
