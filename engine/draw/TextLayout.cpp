/*
 * Lays a string out inside a box and adds its glyphs to a draw list. AddText settles the scale
 * first, since line breaking depends on it, then has BreakLines split the text, places one pen per
 * line on its baseline and passes lines and pens to AddGlyphs, once more beforehand if there is an
 * outline. Screen y grows upwards here, while the atlas picture counts down from its top row.
 */
#include "engine/draw/TextLayout.h"

#include <algorithm>
#include <vector>

#include "engine/draw/Utf8.h"

namespace engine::draw {
namespace {

// The glyph pointers lead into the atlas, which must not gain glyphs while lines are in use. The
// width is the sum of scaled advances.
struct Line {
  std::vector<const Glyph*> glyphs;
  float width = 0.0f;
};

// A line may break before a Chinese character (no spaces between words there), but not before
// the full-width punctuation that closes a phrase.
bool BreaksBefore(char32_t cp) {
  // Full-width exclamation mark, comma, full stop, question mark and enumeration comma.
  if (cp == 0xFF01 || cp == 0xFF0C || cp == 0x3002 || cp == 0xFF1F || cp == 0x3001) return false;
  return cp >= 0x2E80;
}

std::vector<Line> BreakLines(const GlyphAtlas& atlas, std::string_view text, float scale,
                             float maxWidth, const MissingGlyph& missing) {
  // There is at least one line even for empty text, which AddText relies on when it subtracts one
  // from the count.
  std::vector<Line> lines(1);
  std::size_t breakAt = 0;  // glyph index in the current line where it may break; 0: none
  for (std::size_t at = 0; at < text.size();) {
    const char32_t cp = NextCodepoint(text, at);
    if (cp == '\n') {
      lines.emplace_back();
      breakAt = 0;
      continue;
    }
    const Glyph* g = atlas.Find(cp);
    if (!g) {
      if (missing) missing(cp);
      continue;
    }
    Line& line = lines.back();
    // A space never wraps by itself; the width is tested when the next visible glyph arrives.
    if (cp == ' ') {
      line.glyphs.push_back(g);
      line.width += g->advance * scale;
      breakAt = line.glyphs.size();
      continue;
    }
    // Recorded before the glyph is added, so the glyph itself moves down. Closing punctuation
    // leaves the earlier mark, and takes the character before it along to the next line.
    if (BreaksBefore(cp) && !line.glyphs.empty()) breakAt = line.glyphs.size();
    line.glyphs.push_back(g);
    line.width += g->advance * scale;
    // With advances of 10 and a limit of 35, "ab cd" overflows at c (40) and breaks at 3, leaving
    // "ab" at 20 and starting a line with c. A word with no break point before it runs past the
    // limit.
    if (line.width > maxWidth && breakAt > 0) {
      Line next;
      next.glyphs.assign(line.glyphs.begin() + static_cast<long>(breakAt), line.glyphs.end());
      line.glyphs.resize(breakAt);
      // A break at a space drops the space.
      while (!line.glyphs.empty() && line.glyphs.back()->codepoint == ' ') line.glyphs.pop_back();
      line.width = 0.0f;
      for (const Glyph* k : line.glyphs) line.width += k->advance * scale;
      for (const Glyph* k : next.glyphs) next.width += k->advance * scale;
      // This may move the lines in memory, so `line` must not be used after it.
      lines.push_back(std::move(next));
      breakAt = 0;
    }
  }
  return lines;
}

// The width of the text set on one line (lines it breaks itself taken as they are).
float OneLineWidth(const GlyphAtlas& atlas, std::string_view text, float scale) {
  float width = 0.0f, line = 0.0f;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t cp = NextCodepoint(text, at);
    if (cp == '\n') {
      line = 0.0f;
      continue;
    }
    // Characters without a glyph are passed over silently; BreakLines reports them.
    if (const Glyph* g = atlas.Find(cp)) line += g->advance * scale;
    width = std::max(width, line);
  }
  return width;
}

// Relies on the anchors being numbered row by row from the upper left: 5 is column 2, row 1.
int Column(engine::TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(engine::TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

void AddGlyphs(UiDrawList& list, const GlyphAtlas& atlas, const std::vector<Line>& lines,
               const std::vector<glm::vec2>& pens, float scale, float edge,
               const engine::Color& color) {
  const float w = static_cast<float>(atlas.width), h = static_cast<float>(atlas.height);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    glm::vec2 pen = pens[i];
    for (const Glyph* g : lines[i].glyphs) {
      if (g->width > 0 && g->height > 0) {
        // The pen is on the baseline, so top minus height gives the box's lower edge.
        const engine::Rect box{pen.x + g->left * scale, pen.y + (g->top - g->height) * scale,
                               g->width * scale, g->height * scale};
        const glm::vec4 uv(g->x / w, g->y / h, (g->x + g->width) / w, (g->y + g->height) / h);
        list.AddGlyph(box, uv, edge, color);
      }
      pen.x += g->advance * scale;
    }
  }
}

}  // namespace

engine::Rect AddText(UiDrawList& list, const GlyphAtlas& atlas, std::string_view text,
                     const engine::Rect& box, const TextStyle& style, const MissingGlyph& missing) {
  // Also guards the division by pixelHeight below.
  if (atlas.pixelHeight <= 0.0f || style.size <= 0.0f) return {box.center().x, box.center().y};
  float scale = style.size / atlas.pixelHeight;
  float wrapWidth = box.width;
  if (style.bestFit) {
    const float wide = OneLineWidth(atlas, text, scale);
    if (wide > box.width && wide > 0.0f) {
      const float fit = box.width / wide;
      // Only ever shrinks, and to half at most: in a box 100 wide, text of 160 is scaled by 0.625,
      // while text of 300 is halved to 150 and wraps.
      scale *= std::max(0.5f, fit);
      // Shrunk to the box's width exactly: the line sums to it again only up to rounding, and
      // must not wrap on that.
      if (fit >= 0.5f) wrapWidth = box.width * 1.001f;
    }
  }
  const std::vector<Line> lines = BreakLines(atlas, text, scale, wrapWidth, missing);
  const float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * scale;
  const float blockHeight =
      (atlas.ascent - atlas.descent) * scale + lineHeight * static_cast<float>(lines.size() - 1);
  const int row = Row(style.alignment), column = Column(style.alignment);
  const float top = row == 0   ? box.yMax()
                    : row == 1 ? box.center().y + blockHeight * 0.5f
                               : box.yMin() + blockHeight;
  std::vector<glm::vec2> pens;
  // Starts inside out, so it stays that way if no line has any width.
  float minX = box.xMax(), maxX = box.xMin();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float wLine = lines[i].width;
    const float x = column == 0   ? box.xMin()
                    : column == 1 ? box.center().x - wLine * 0.5f
                                  : box.xMax() - wLine;
    pens.push_back({x, top - atlas.ascent * scale - lineHeight * static_cast<float>(i)});
    if (wLine > 0.0f) {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x + wLine);
    }
  }
  const float edge = atlas.onEdge / 255.0f;
  if (style.outline > 0.0f && style.outlineColor.w > 0.0f) {
    // The rim: the same glyphs drawn bolder underneath, as far out as the distances reach.
    const float reach = style.outline / scale * atlas.distScale / 255.0f;
    // An outline of 2 at scale 0.5 is 4 bake pixels; at a distScale of 16 that lowers the
    // threshold by 64/255, from about 0.50 to 0.25. The floor keeps it above zero, where the whole
    // glyph box would be filled.
    AddGlyphs(list, atlas, lines, pens, scale, std::max(edge - reach, 0.04f), style.outlineColor);
  }
  AddGlyphs(list, atlas, lines, pens, scale, edge, style.color);
  // Text without width still reports its height, at the box's centre. The outline is not counted
  // in either result.
  if (maxX < minX) return {box.center().x, top - blockHeight, 0.0f, blockHeight};
  return {minX, top - blockHeight, maxX - minX, blockHeight};
}

}  // namespace engine::draw
