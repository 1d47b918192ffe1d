#pragma once
// The interface's font: signed-distance glyphs baked at build time into one single-channel
// picture, with the metrics to lay text out. Built by the glyph baker (apps/trayfall-glyph-bake)
// from the characters the game's texts can show; read by the renderer at start.
//
// Units: "bake pixels", the pixels of the picture; a line is `pixelHeight` bake pixels tall
// (ascent - descent). Distances: a texel of value `onEdge` lies on the outline; each bake pixel
// away from it changes the value by `distScale` (more inside, less outside).

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::draw {

struct Glyph {
  char32_t codepoint = 0;
  // The glyph's box in the picture (x right, y down from the top row); empty for a space.
  std::uint16_t x = 0, y = 0, width = 0, height = 0;
  // From the pen on the baseline to the box's left edge, and up to its top edge.
  float left = 0.0f;
  float top = 0.0f;
  // How far the pen moves after this glyph.
  float advance = 0.0f;
};

class GlyphAtlas {
 public:
  float pixelHeight = 0.0f;
  float ascent = 0.0f;
  float descent = 0.0f;  // below the baseline: negative
  float lineGap = 0.0f;
  float onEdge = 128.0f;
  float distScale = 16.0f;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height, top row first

  // Empty when the character was not baked.
  const Glyph* Find(char32_t codepoint) const;
  void Add(const Glyph& glyph);
  const std::vector<Glyph>& glyphs() const { return glyphs_; }

  // The file form. It keeps the pixels inside the glyphs' boxes only: everywhere else the picture
  // reads back as 0, as the baker leaves it. Parse returns an empty atlas and sets `error` (what
  // was wrong, without the file's name) when the bytes are not a whole atlas of this version.
  std::vector<std::uint8_t> Serialize() const;
  static std::optional<GlyphAtlas> Parse(const std::vector<std::uint8_t>& bytes,
                                         std::string& error);
  // Reads and parses a file; on failure `error` names the file and what failed.
  static std::optional<GlyphAtlas> Load(const std::string& path, std::string& error);

 private:
  std::vector<Glyph> glyphs_;
  std::unordered_map<char32_t, std::size_t> index_;
};

}  // namespace engine::draw
