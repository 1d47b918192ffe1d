#pragma once
// Lays a text out in a box with the glyph atlas and adds its glyphs to a draw list.

#include <functional>
#include <string_view>

#include "engine/draw/GlyphAtlas.h"
#include "engine/draw/UiDrawList.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/ui/Text.h"

namespace engine::draw {

struct TextStyle {
  float size = 48.0f;  // line height in screen pixels
  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
  bool bestFit = false;  // see engine::Text::resizeTextForBestFit
  engine::Color color{1.0f};
  float outline = 0.0f;  // screen pixels; 0: none
  engine::Color outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
};

// Called for each character the atlas lacks; the character is left out (no box is drawn).
using MissingGlyph = std::function<void(char32_t)>;

// Adds `text` in `box` (screen pixels). Lines break at "\n" and, where the box is too narrow, at
// spaces or between Chinese characters. Returns the rectangle the glyphs' pens covered (empty
// width for an empty text).
engine::Rect AddText(UiDrawList& list, const GlyphAtlas& atlas, std::string_view text,
                     const engine::Rect& box, const TextStyle& style,
                     const MissingGlyph& missing = {});

}  // namespace engine::draw
