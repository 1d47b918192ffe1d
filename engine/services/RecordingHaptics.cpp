/*
 * Maps each haptic impulse to a fixed name for display.
 */
#include "engine/services/RecordingHaptics.h"

namespace engine {

const char* HapticImpulseName(HapticImpulse impulse) {
  switch (impulse) {
    case HapticImpulse::Light:
      return "Light";
    case HapticImpulse::Medium:
      return "Medium";
    case HapticImpulse::Heavy:
      return "Heavy";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

}  // namespace engine
