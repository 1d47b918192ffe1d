#pragma once
// One plate stack of a level, as a baked level file holds it.

#include <cstdint>
#include <tuple>

#include "engine/storage/Json.h"
#include "game/content/ColorType.h"

namespace game {

struct PlateInfo {
  ColorType color = ColorType::NoColor;  // written as its integer value
  std::int32_t stackSize = 0;            // single plates in the stack, 1 or more
  bool isMystery = false;                // starts hidden
  bool isTwin = false;                   // joined as a twin with the next stack of the list

  static constexpr auto kFields = std::make_tuple(engine::Field("color", &PlateInfo::color),
                                                  engine::Field("stackSize", &PlateInfo::stackSize),
                                                  engine::Field("isMystery", &PlateInfo::isMystery),
                                                  engine::Field("isTwin", &PlateInfo::isTwin));
  bool operator==(const PlateInfo&) const = default;
};

}  // namespace game
