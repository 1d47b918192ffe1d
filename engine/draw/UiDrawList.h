#pragma once
// The interface of one frame as plain data: vertices, indices and draw commands, built on the CPU
// (testable without GL) and submitted by UiRenderer in as few draw calls as there are commands.
//
// Everything is a quad. A quad's fragment is shaded by its shape kind: a glyph samples the
// signed-distance atlas; the other kinds are signed-distance shapes evaluated in the shader from
// the quad's local coordinates, so pictures stay crisp at every size and need no texture. All
// kinds share one texture (the glyph atlas), so commands split only where the clip rectangle
// changes.
//
// Coordinates are screen pixels, origin bottom left, like the engine's Screen.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Rect.h"

namespace engine::draw {

enum class ShapeKind : std::uint8_t {
  Glyph = 0,     // local = atlas texture coordinates; params.x = the distance value at the edge
  RoundBox = 1,  // params = half width, half height, corner radius, ring thickness (0: filled)
  Triangle = 2,  // pointing to +x inside the half box; params as RoundBox (radius rounds it)
  Arc = 3,       // a ring part: params.x radius, .y half thickness; it spans .z radians either
                 // side of +y before turning; round ends
  Star = 4,      // five points: params.x outer radius, .y inner radius, .z rounding; a point up
};

struct UiVertex {
  glm::vec2 position;   // screen pixels
  glm::vec2 local;      // pixels from the shape's centre in its own unrotated frame (glyph: uv)
  glm::vec4 params;     // see ShapeKind
  glm::vec2 style;      // x: kind, y: edge softness in pixels (a blur for shadows; 0: crisp)
  std::uint32_t color;  // RGBA8, premultiplied by nothing (straight alpha)
};

struct UiDrawCommand {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  engine::Rect clip;  // screen pixels; nothing outside it is drawn
};

// A shape to add: a box centred at `center` with half size `half`, turned by `angle` radians.
struct UiShape {
  ShapeKind kind = ShapeKind::RoundBox;
  glm::vec2 center{0.0f};
  glm::vec2 half{0.0f};
  float radius = 0.0f;   // Arc: the ring's radius
  float ring = 0.0f;     // RoundBox: outline thickness (0: filled); Arc: half thickness
  float opening = 0.0f;  // Arc only: the half span
  float softness = 0.0f;
  float angle = 0.0f;
  engine::Color top{1.0f};     // colour along the upper edge
  engine::Color bottom{1.0f};  // along the lower edge (a vertical gradient between)
};

std::uint32_t PackColor(const engine::Color& c);
engine::Color UnpackColor(std::uint32_t rgba);

class UiDrawList {
 public:
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;

  // Starts a frame for a screen of this size; the clip is the whole screen.
  void Reset(glm::vec2 screen);
  // Later quads are clipped to `clip` (screen pixels); PopClip restores the one before.
  void PushClip(const engine::Rect& clip);
  void PopClip();

  // A shape; the quad grows by its softness so a blur fits inside it.
  void AddShape(const UiShape& shape);
  // A glyph's quad: `box` in screen pixels, `uv` its atlas rectangle (min, max; 0..1), `edge` the
  // atlas value drawn as the outline (lower values draw a bolder glyph, for outlines).
  void AddGlyph(const engine::Rect& box, glm::vec4 uv, float edge, const engine::Color& color);

  // Quads made earlier (four vertices each, as AddShape and AddGlyph make them), added again
  // under the current clip.
  void AddQuads(const UiVertex* corners, std::size_t quads);
  // Whether the current clip is empty, so that nothing added now would be drawn.
  bool clipEmpty() const { return clips_.back().width <= 0.0f || clips_.back().height <= 0.0f; }

  std::size_t quadCount() const { return indices.size() / 6; }

 private:
  void AddQuad(const UiVertex (&corners)[4]);
  UiDrawCommand& Current();
  glm::vec2 screen_{0.0f};
  std::vector<engine::Rect> clips_;
};

}  // namespace engine::draw
