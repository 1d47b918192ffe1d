#pragma once
// The colour of a plate stack and of a target. Stored as a signed 32-bit integer; a baked level
// writes a stack's colour as that integer and a target's colour as the member name.

#include <cstdint>
#include <string_view>

#include "engine/storage/Json.h"

namespace game {

enum class ColorType : std::int32_t {
  NoColor = 0,
  Red = 1,
  Green = 2,
  Blue = 3,
  Yellow = 4,
  Purple = 5,
  Pink = 6,
  Orange = 7,
  Cyan = 8,
  Lavender = 9,
  Cream = 10,
};

// The member name ("Red"); a value that names no member gives "NoColor".
const char* ColorTypeName(ColorType color);

// The member whose name is exactly `name` (case-sensitive: "Red" is Red, "red" is NoColor).
// Anything that is not a member name, digits included, gives NoColor.
ColorType ParseColorType(std::string_view name);

}  // namespace game

// An integer outside the members is an error when read from JSON.
template <>
struct engine::JsonEnumRange<game::ColorType> {
  static constexpr std::int64_t min = 0;
  static constexpr std::int64_t max = 10;
  static constexpr const char* name = "ColorType";
};
