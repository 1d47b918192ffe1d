/*
 * Lets pictures be drawn in units of their box, so that they scale with it. Sizes are multiplied
 * by unit_, half the box's shorter side, while positions pass through ToScreen and colours through
 * Tint. Most methods fill a UiShape and give it to the list's AddShape; Circle goes through Box,
 * and Glyph goes through AddText. ScreenBox alone takes its rectangle in pixels.
 */
#include "engine/draw/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/GlyphAtlas.h"
#include "engine/draw/TextLayout.h"
#include "engine/draw/Utf8.h"

namespace engine::draw {

// Red is the high byte here, the reverse of PackColor: 0xFF8000 gives about (1, 0.5, 0).
engine::Color Hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

// Positive amounts mix towards white and negative ones towards black, with alpha kept: 0.4 becomes
// 0.55 at 0.25 and 0.3 at -0.25. Amounts belong in -1..1, as beyond that the mix overshoots.
engine::Color Shade(const engine::Color& c, float amount) {
  const glm::vec3 target = amount > 0.0f ? glm::vec3(1.0f) : glm::vec3(0.0f);
  return {glm::mix(glm::vec3(c), target, std::abs(amount)), c.w};
}

// A box of 200 by 100 has a unit of 50. A negative size gives unit 0, and AddShape then drops the
// shapes sized by it.
UiPainter::UiPainter(UiDrawList& list, const engine::Rect& box, const engine::Color& tint,
                     const GlyphAtlas* atlas)
    : list_(list),
      box_(box),
      tint_(tint),
      atlas_(atlas),
      origin_(box.center()),
      unit_(std::max(0.0f, std::min(box.width, box.height) * 0.5f)) {}

void UiPainter::Box(glm::vec2 center, glm::vec2 half, float radius, const engine::Color& top) {
  Box(center, half, radius, top, top);
}

void UiPainter::Box(glm::vec2 center, glm::vec2 half, float radius, const engine::Color& top,
                    const engine::Color& bottom, float softness, float angle) {
  UiShape s;
  s.kind = ShapeKind::RoundBox;
  s.center = ToScreen(center);
  s.half = half * unit_;
  // The radius is held to the smaller half, so half (0.5, 0.2) with radius 0.3 uses 0.2 and gets
  // fully round ends.
  s.radius = std::min(radius, std::min(half.x, half.y)) * unit_;
  s.softness = softness * unit_;
  s.angle = angle;
  s.top = Tint(top);
  s.bottom = Tint(bottom);
  list_.AddShape(s);
}

void UiPainter::ScreenBox(const engine::Rect& pixels, const engine::Color& top,
                          const engine::Color& bottom) {
  UiShape s;
  s.center = pixels.center();
  s.half = pixels.size() * 0.5f;
  s.top = Tint(top);
  s.bottom = Tint(bottom);
  list_.AddShape(s);
}

void UiPainter::Circle(glm::vec2 center, float radius, const engine::Color& color, float softness) {
  // A square box whose radius equals its half size is a circle.
  Box(center, glm::vec2(radius), radius, color, color, softness);
}

void UiPainter::Ring(glm::vec2 center, float radius, float thickness, const engine::Color& color) {
  UiShape s;
  s.center = ToScreen(center);
  s.half = glm::vec2(radius * unit_);
  s.radius = radius * unit_;
  s.ring = thickness * unit_;
  s.top = s.bottom = Tint(color);
  list_.AddShape(s);
}

void UiPainter::Triangle(glm::vec2 center, glm::vec2 half, float angle, float round,
                         const engine::Color& color) {
  UiShape s;
  s.kind = ShapeKind::Triangle;
  s.center = ToScreen(center);
  s.half = half * unit_;
  s.radius = round * unit_;
  s.angle = angle;
  s.top = s.bottom = Tint(color);
  list_.AddShape(s);
}

// The gap is an angle in radians. Half of what remains of the circle is stored as the opening: a
// gap of 1.57 gives about 2.36 to either side, 4.71 in all.
void UiPainter::Arc(glm::vec2 center, float radius, float thickness, float gap, float angle,
                    const engine::Color& color) {
  UiShape s;
  s.kind = ShapeKind::Arc;
  s.center = ToScreen(center);
  // The stroke reaches half a thickness beyond the radius; adding the full thickness leaves a
  // margin inside the quad.
  s.half = glm::vec2((radius + thickness) * unit_);
  s.radius = radius * unit_;
  s.ring = thickness * 0.5f * unit_;
  // The shader's arc is open around +y; the drawn part is the rest of the circle.
  s.opening = 3.14159265f - gap * 0.5f;
  s.angle = angle + 3.14159265f * 0.5f;
  s.top = s.bottom = Tint(color);
  list_.AddShape(s);
}

void UiPainter::Star(glm::vec2 center, float radius, float inner, float round,
                     const engine::Color& top, const engine::Color& bottom) {
  UiShape s;
  s.kind = ShapeKind::Star;
  s.center = ToScreen(center);
  s.half = glm::vec2(radius * unit_);
  // For a star, AddShape reads radius as the inner radius and ring as the rounding.
  s.radius = inner * unit_;
  s.ring = round * unit_;
  s.top = Tint(top);
  s.bottom = Tint(bottom);
  list_.AddShape(s);
}

void UiPainter::Glyph(char32_t cp, glm::vec2 center, float size, const engine::Color& color,
                      float outline, const engine::Color& outlineColor) {
  if (!atlas_) return;
  TextStyle style;
  style.size = size * unit_;
  style.color = Tint(color);
  style.outline = outline * unit_;
  style.outlineColor = Tint(outlineColor);
  const glm::vec2 c = ToScreen(center);
  // Half the box is a full line height, so size 0.8 at unit 50 puts a 40 pixel line in a box of 80
  // by 80. The default alignment centres the character in it.
  const float half = style.size;
  AddText(list_, *atlas_, EncodeUtf8(cp), {c.x - half, c.y - half, 2.0f * half, 2.0f * half},
          style);
}

}  // namespace engine::draw
