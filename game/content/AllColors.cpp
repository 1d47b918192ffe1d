/*
 * Turns the palette's entry list into lookup maps and answers colour queries from them. Load
 * parses the list and refuses an empty one but leaves the maps unfilled; until SetData runs,
 * GetColor and GetDarkColor log an error and give the missing colour.
 */
#include "game/content/AllColors.h"

#include "engine/core/Log.h"

namespace game {
namespace {

engine::Color Lookup(const std::map<ColorType, engine::Color>& index, ColorType color,
                     const char* which) {
  auto it = index.find(color);
  if (it != index.end()) return it->second;
  engine::Log::Error(std::string("palette: no ") + which + " colour for " + ColorTypeName(color));
  return AllColors::kMissingColor;
}

}  // namespace

void AllColors::SetData() {
  ColorIndex.clear();
  TextureIndex.clear();
  DarkColorIndex.clear();
  for (const ColorDetails& entry : colors) {
    // emplace leaves an existing key alone and returns false, so of two Red entries the second is
    // logged and dropped.
    if (!ColorIndex.emplace(entry.colorType, entry.color).second) {
      engine::Log::Error(std::string("palette: ") + ColorTypeName(entry.colorType) +
                         " is listed more than once; the first entry is kept");
    }
  }
  // Duplicates are not reported again: emplace keeps the same first entry here, so the three maps
  // agree.
  for (const ColorDetails& entry : colors) TextureIndex.emplace(entry.colorType, entry.tex);
  for (const ColorDetails& entry : colors) DarkColorIndex.emplace(entry.colorType, entry.darkColor);
}

engine::Color AllColors::GetColor(ColorType color) const {
  return Lookup(ColorIndex, color, "light");
}

engine::Color AllColors::GetDarkColor(ColorType color) const {
  return Lookup(DarkColorIndex, color, "dark");
}

AllColors AllColors::Load(const TextAsset& file) {
  AllColors palette;
  engine::FromJsonText(file.text, palette, {file.name, engine::MissingKeys::Error});
  // Every plate and target would be drawn in the missing colour.
  if (palette.colors.empty())
    throw engine::JsonReadError(file.name, "colors", "the palette lists no colours");
  return palette;
}

}  // namespace game
