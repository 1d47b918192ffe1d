/*
 * Gathers a frame's quads into one vertex array, one index array and a run of commands, each
 * covering a stretch of indices under one clip. AddShape and AddGlyph work out four corners and
 * pass them to AddQuad, which drops them under an empty clip and otherwise extends the command
 * that Current picks. Reset has to come first, because it puts the screen rectangle on the clip
 * stack whose top the other methods read unchecked.
 */
#include "engine/draw/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::draw {
namespace {

std::uint8_t Channel(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool SameRect(const engine::Rect& a, const engine::Rect& b) { return a == b; }

}  // namespace

// Red lands in the lowest byte and alpha in the highest: (1, 0, 0, 0.5) becomes 0x800000FF, as
// 127.5 rounds up to 128. Values outside 0..1 are clamped.
std::uint32_t PackColor(const engine::Color& c) {
  return static_cast<std::uint32_t>(Channel(c.x)) | static_cast<std::uint32_t>(Channel(c.y)) << 8 |
         static_cast<std::uint32_t>(Channel(c.z)) << 16 |
         static_cast<std::uint32_t>(Channel(c.w)) << 24;
}

engine::Color UnpackColor(std::uint32_t v) {
  return {static_cast<float>(v & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
          static_cast<float>((v >> 16) & 0xFF) / 255.0f,
          static_cast<float>((v >> 24) & 0xFF) / 255.0f};
}

void UiDrawList::Reset(glm::vec2 screen) {
  vertices.clear();
  indices.clear();
  commands.clear();
  screen_ = screen;
  clips_.assign(1, engine::Rect{0.0f, 0.0f, screen.x, screen.y});
}

void UiDrawList::PushClip(const engine::Rect& clip) {
  const engine::Rect& outer = clips_.back();
  const float x0 = std::max(clip.xMin(), outer.xMin());
  const float y0 = std::max(clip.yMin(), outer.yMin());
  const float x1 = std::min(clip.xMax(), outer.xMax());
  const float y1 = std::min(clip.yMax(), outer.yMax());
  // Clips narrow but never widen: 80..150 inside 0..100 leaves 80..100. Rectangles that don't meet
  // get size 0 instead of a negative one.
  clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

void UiDrawList::PopClip() {
  // The screen entry stays on the stack, so back() remains valid after a surplus PopClip.
  if (clips_.size() > 1) clips_.pop_back();
}

UiDrawCommand& UiDrawList::Current() {
  const engine::Rect& clip = clips_.back();
  // Clips are compared by value, and only when a quad arrives. A push and pop with nothing drawn
  // between adds no command, and equal neighbouring clips share one.
  if (commands.empty() || !SameRect(commands.back().clip, clip)) {
    UiDrawCommand c;
    c.firstIndex = static_cast<std::uint32_t>(indices.size());
    c.clip = clip;
    commands.push_back(c);
  }
  return commands.back();
}

void UiDrawList::AddQuad(const UiVertex (&corners)[4]) {
  // Tested before Current is called, which would otherwise leave a command without indices.
  if (clips_.back().width <= 0.0f || clips_.back().height <= 0.0f) return;
  UiDrawCommand& cmd = Current();
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
  // Two triangles share the diagonal from corner 0 to corner 2; with base 8 the indices are 8, 9,
  // 10, 8, 10, 11.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  cmd.indexCount += 6;
}

// The corners must not lie in this list's own vertices, since AddQuad may reallocate them while
// inserting.
void UiDrawList::AddQuads(const UiVertex* corners, std::size_t quads) {
  for (std::size_t q = 0; q < quads; ++q) {
    const UiVertex(&quad)[4] = *reinterpret_cast<const UiVertex(*)[4]>(corners + 4 * q);
    AddQuad(quad);
  }
}

void UiDrawList::AddShape(const UiShape& s) {
  if (s.half.x <= 0.0f || s.half.y <= 0.0f) return;
  // The quad grows by the softness (and a pixel for the edge's smoothing) so nothing is cut off.
  const float grow = s.softness + 1.0f;
  // Half width 10 with softness 4 grows by 5, so the quad spans -15..15.
  const float x0 = -s.half.x - grow, x1 = s.half.x + grow;
  const float y0 = -s.half.y - grow, y1 = s.half.y + grow;
  const float c = std::cos(s.angle), sn = std::sin(s.angle);
  glm::vec4 params(s.half, s.radius, s.ring);
  if (s.kind == ShapeKind::Arc) params = {s.radius, s.ring, s.opening, 0.0f};
  if (s.kind == ShapeKind::Star) params = {s.half.x, s.radius, s.ring, 0.0f};
  const glm::vec2 style(static_cast<float>(s.kind), s.softness);
  const std::uint32_t top = PackColor(s.top), bottom = PackColor(s.bottom);
  const auto corner = [&](float x, float y, std::uint32_t color) {
    // Only the screen position is turned; the vertex keeps the unrotated x and y as its local
    // coordinates.
    const glm::vec2 at = s.center + glm::vec2(c * x - sn * y, sn * x + c * y);
    return UiVertex{at, {x, y}, params, style, color};
  };
  const UiVertex q[4] = {corner(x0, y0, bottom), corner(x1, y0, bottom), corner(x1, y1, top),
                         corner(x0, y1, top)};
  AddQuad(q);
}

void UiDrawList::AddGlyph(const engine::Rect& b, glm::vec4 uv, float edge,
                          const engine::Color& color) {
  const glm::vec4 params(edge, 0.0f, 0.0f, 0.0f);
  const glm::vec2 style(static_cast<float>(ShapeKind::Glyph), 0.0f);
  const std::uint32_t rgba = PackColor(color);
  // Atlas rows run top down; screen y runs up.
  const UiVertex q[4] = {{{b.xMin(), b.yMin()}, {uv.x, uv.w}, params, style, rgba},
                         {{b.xMax(), b.yMin()}, {uv.z, uv.w}, params, style, rgba},
                         {{b.xMax(), b.yMax()}, {uv.z, uv.y}, params, style, rgba},
                         {{b.xMin(), b.yMax()}, {uv.x, uv.y}, params, style, rgba}};
  AddQuad(q);
}

}  // namespace engine::draw
