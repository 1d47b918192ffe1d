#pragma once
// One target of a level. Its colour is kept as the member name it was written with; the level
// build turns it into a ColorType with ParseColorType, so a misspelt name gives NoColor.

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/storage/Json.h"

namespace game {

struct TargetData {
  std::string color;          // a ColorType member name, e.g. "Red"
  std::int32_t quantity = 0;  // stacks the target takes as written in the file; informational

  static constexpr auto kFields = std::make_tuple(engine::Field("color", &TargetData::color),
                                                  engine::Field("quantity", &TargetData::quantity));
  bool operator==(const TargetData&) const = default;
};

}  // namespace game
