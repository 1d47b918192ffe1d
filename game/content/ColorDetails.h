#pragma once
// One palette entry: the light and dark colour of one ColorType, and its picture.

#include <string>
#include <tuple>

#include "engine/render/Color.h"
#include "engine/storage/Json.h"
#include "game/content/ColorType.h"

namespace game {

struct ColorDetails {
  ColorType colorType = ColorType::NoColor;
  engine::Color color{0.0f};      // light: a plate's second material, the target, particles
  std::string tex;                // texture name; stored, nothing draws it
  engine::Color darkColor{0.0f};  // dark: a plate's first material

  static constexpr auto kFields = std::make_tuple(
      engine::Field("colorType", &ColorDetails::colorType),
      engine::Field("color", &ColorDetails::color), engine::Field("tex", &ColorDetails::tex),
      engine::Field("darkColor", &ColorDetails::darkColor));
  bool operator==(const ColorDetails&) const = default;
};

}  // namespace game
