#pragma once
#include <cstdint>

namespace game {

enum class SoundNames : std::int32_t {
  BGM = 0,
  Button = 1,
  Win = 2,
  Lose = 3,
  TargetFill = 4,
  TargetFill2 = 5,
  PlateTap = 6,
  PlatePlace = 7,
  PlateTrail = 8,
  TrayVanish = 9,
};

// The member name ("PlateTrail"); an unknown value gives its number.
const char* SoundNamesName(SoundNames name);

enum class Haptics : std::int32_t { None = 0, Light = 1, Medium = 2, High = 3 };

}  // namespace game
