#pragma once
// Draws the interface's pictures out of signed-distance shapes inside one element's box.
//
// Positions and sizes are in "box units": (0, 0) is the box's centre and 1 is half of its shorter
// side, so a picture keeps its proportions in any box; x runs right, y up. Every colour is
// multiplied by the element's tint (its Graphic colour).

#include <cstdint>

#include "engine/draw/UiDrawList.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"

namespace engine::draw {

class GlyphAtlas;

// 0xRRGGBB and an alpha.
engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f);
// The colour made lighter (amount > 0, towards white) or darker (amount < 0, towards black).
engine::Color Shade(const engine::Color& c, float amount);

class UiPainter {
 public:
  UiPainter(UiDrawList& list, const engine::Rect& box, const engine::Color& tint,
            const GlyphAtlas* atlas);

  const engine::Rect& box() const { return box_; }
  // Half the box's width and height in box units (the longer one is above 1).
  glm::vec2 halfExtent() const { return box_.size() * 0.5f / unit_; }
  float unit() const { return unit_; }
  // Moves everything drawn after it by `by` box units (a pressed button's face sinking).
  void Shift(glm::vec2 by) { shift_ = by; }

  // A rounded box; radius and softness in box units. `bottom` defaults to `top` (no gradient).
  void Box(glm::vec2 center, glm::vec2 half, float radius, const engine::Color& top);
  void Box(glm::vec2 center, glm::vec2 half, float radius, const engine::Color& top,
           const engine::Color& bottom, float softness = 0.0f, float angle = 0.0f);
  // A plain box given in screen pixels rather than box units.
  void ScreenBox(const engine::Rect& pixels, const engine::Color& top, const engine::Color& bottom);
  void Circle(glm::vec2 center, float radius, const engine::Color& color, float softness = 0.0f);
  void Ring(glm::vec2 center, float radius, float thickness, const engine::Color& color);
  // A triangle pointing along `angle` (0: right), inside a box of half size `half`.
  void Triangle(glm::vec2 center, glm::vec2 half, float angle, float round,
                const engine::Color& color);
  // A ring part of `radius` and `thickness`, open by `gap` radians around the direction `angle`.
  void Arc(glm::vec2 center, float radius, float thickness, float gap, float angle,
           const engine::Color& color);
  // A five-pointed star, a point up; `inner` is the notches' distance from the centre.
  void Star(glm::vec2 center, float radius, float inner, float round, const engine::Color& top,
            const engine::Color& bottom);
  // One character of the atlas, its line `size` box units tall, centred on `center`.
  void Glyph(char32_t cp, glm::vec2 center, float size, const engine::Color& color,
             float outline = 0.0f, const engine::Color& outlineColor = {});

 private:
  glm::vec2 ToScreen(glm::vec2 p) const { return origin_ + (p + shift_) * unit_; }
  engine::Color Tint(const engine::Color& c) const { return c * tint_; }

  UiDrawList& list_;
  engine::Rect box_;
  engine::Color tint_;
  const GlyphAtlas* atlas_;
  glm::vec2 origin_;
  float unit_;
  glm::vec2 shift_{0.0f};
};

}  // namespace engine::draw
