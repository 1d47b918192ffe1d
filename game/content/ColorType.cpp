/*
 * Converts between ColorType and its member names through one table indexed by enum value, so
 * kNames must keep the enum's order.
 */
#include "game/content/ColorType.h"

#include <array>

namespace game {
namespace {

constexpr std::array<const char*, 11> kNames = {"NoColor", "Red",      "Green", "Blue",
                                                "Yellow",  "Purple",   "Pink",  "Orange",
                                                "Cyan",    "Lavender", "Cream"};

}  // namespace

const char* ColorTypeName(ColorType color) {
  auto index = static_cast<std::int32_t>(color);
  // Tested while still signed: a negative value cast to size_t would become a huge index.
  if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return kNames[0];
  return kNames[static_cast<std::size_t>(index)];
}

ColorType ParseColorType(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<ColorType>(i);
  }
  return ColorType::NoColor;
}

}  // namespace game
