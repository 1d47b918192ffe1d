#pragma once
// Selects a visual effect of the visual layer.

#include <cstdint>

namespace game {

enum class VFX : std::int32_t {
  TargetFill = 0,
  PlateFill = 1,
  TrayDestroySmoke = 2,
  DockSmoke = 3
};

}  // namespace game
