#pragma once
// The palette: the light and dark colour (and a picture) of every ColorType a level uses.
// Prepared once by SetData before anything is coloured; the maps are what the game reads.
//
// Stored as JSON (assets/palette.json):
//   {"colors":[{"colorType":1,"color":{"r":1,"g":0,"b":0,"a":1},"tex":"red",
//               "darkColor":{"r":0.5,"g":0,"b":0,"a":1}}, ...]}

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Color.h"
#include "engine/storage/Json.h"
#include "game/content/ColorDetails.h"
#include "game/content/TextAsset.h"

namespace game {

class AllColors {
 public:
  std::vector<ColorDetails> colors;  // at most one entry per ColorType, in any order

  std::map<ColorType, engine::Color> ColorIndex;      // light colour per colour, filled by SetData
  std::map<ColorType, std::string> TextureIndex;      // texture per colour, filled by SetData
  std::map<ColorType, engine::Color> DarkColorIndex;  // dark colour per colour, filled by SetData

  // Fills the three maps from `colors`, one pass per map in array order. A colour listed twice is
  // a content error: it is logged and the first entry is kept. The maps are rebuilt from scratch,
  // so a second call gives the same maps rather than a wall of duplicate errors.
  void SetData();

  // The light / dark colour of `color`. A colour missing from the palette is logged as an error and
  // drawn magenta, so that the level stays playable and the gap is plain to see.
  engine::Color GetColor(ColorType color) const;
  engine::Color GetDarkColor(ColorType color) const;

  // Reads a palette file (see above). Throws engine::JsonReadError naming the file and key path,
  // also for a palette that lists no colours.
  // SetData has not run on the result.
  static AllColors Load(const TextAsset& file);

  static constexpr auto kFields = std::make_tuple(engine::Field("colors", &AllColors::colors));

  static inline const engine::Color kMissingColor{1.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace game
