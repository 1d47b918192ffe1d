// trayfall-glyph-bake: bakes the interface's glyph atlas at build time.
//
//   trayfall-glyph-bake --font FILE [--face N] [--pixel-height N] [--distance-step N] --out FILE
//                       [--png FILE] FILE...
//
// --pixel-height: a line's height in the picture (default 48); the distance field's reach scales
// with it, so text looks the same at any height, only less sharp in the finest corners when low.
// The web build bakes lower to keep its download small.
// --distance-step: keeps only every Nth distance value (default 1, all of them), counted from the
// outline's value so that the outline stays exact. Rounding the distances to a coarser step moves
// an edge by at most half a step, N / 2 of the field's values per bake pixel, and takes away the
// rounding noise that makes a distance field compress badly: at 8 on a 32-pixel line an edge
// moves by at most an eighth of a bake pixel, and the web's atlas downloads in half the bytes.
//
// Bakes printable ASCII plus every character of the FILEs as signed-distance glyphs: of every text
// of a string table (a ".json" file: an object of key to text), of the string literals of any other
// file (C++ source). Exit status 1, naming each character, its key or source line and the font,
// when the font lacks one of them: a text the game can show must never come out as a missing-glyph
// box, so the build stops instead. Status 2 for a usage error or a file that cannot be read.

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "apps/trayfall-glyph-bake/TextScan.h"
#include "engine/draw/GlyphAtlas.h"
#include "engine/draw/Utf8.h"

namespace {

using engine::draw::Glyph;
using engine::draw::GlyphAtlas;

constexpr float kDefaultPixelHeight = 48.0f;
// The distance field reaches an eighth of a line beyond the outline (6 pixels at 48).
constexpr float kPaddingPerPixelHeight = 6.0f / 48.0f;
constexpr unsigned char kOnEdge = 128;
constexpr int kAtlasWidth = 1024;

struct Options {
  std::string font, out, png;
  int face = 0;
  float pixelHeight = kDefaultPixelHeight;
  int distanceStep = 1;
  std::vector<std::string> sources;
};

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Each distance to the nearest value a whole number of steps from the outline's, within a byte.
void RoundDistances(std::vector<unsigned char>& sdf, int step) {
  for (unsigned char& value : sdf) {
    const int away = value - kOnEdge;
    const int steps = (away >= 0 ? away + step / 2 : away - step / 2) / step;
    value = static_cast<unsigned char>(std::clamp(kOnEdge + steps * step, 0, 255));
  }
}

int Usage(const std::string& why) {
  std::cerr << "trayfall-glyph-bake: " << why
            << "\nusage: trayfall-glyph-bake --font FILE [--face N] [--pixel-height N] "
               "[--distance-step N] --out FILE [--png FILE] SOURCE...\n";
  return 2;
}

// The characters to bake, each with the first place that needs it ("" for the ASCII range).
using Wanted = std::map<char32_t, std::string>;

bool CollectCharacters(const Options& o, Wanted& wanted) {
  for (char32_t c = 0x20; c < 0x7F; ++c) wanted[c] = "";
  for (const std::string& path : o.sources) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes)) {
      std::cerr << "trayfall-glyph-bake: " << path << ": cannot be read\n";
      return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const bool table = path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
    if (table) {
      std::string problem;
      const auto found = glyph_bake::ScanStringTable(text, &problem);
      if (!problem.empty()) {
        std::cerr << "trayfall-glyph-bake: " << path << ": " << problem << "\n";
        return false;
      }
      for (const auto& c : found) wanted.emplace(c.codepoint, path + ": " + c.key);
      continue;
    }
    for (const auto& c : glyph_bake::ScanStringLiterals(text)) {
      wanted.emplace(c.codepoint, path + ":" + std::to_string(c.line));
    }
  }
  return true;
}

// Shelf packing, left to right, rows top to bottom.
class Packer {
 public:
  bool Place(int w, int h, int& x, int& y) {
    if (w > kAtlasWidth) return false;
    if (x_ + w > kAtlasWidth) {
      x_ = 0;
      y_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    x = x_;
    y = y_;
    x_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
  }
  int height() const { return y_ + rowHeight_ + 1; }

 private:
  int x_ = 0, y_ = 0, rowHeight_ = 0;
};

struct Bitmap {
  Glyph glyph;
  std::vector<unsigned char> sdf;
};

int Bake(const Options& o) {
  Wanted wanted;
  if (!CollectCharacters(o, wanted)) return 2;
  std::vector<unsigned char> fontBytes;
  stbtt_fontinfo font;
  const int offset =
      ReadFile(o.font, fontBytes) ? stbtt_GetFontOffsetForIndex(fontBytes.data(), o.face) : -1;
  if (offset < 0 || !stbtt_InitFont(&font, fontBytes.data(), offset)) {
    std::cerr << "trayfall-glyph-bake: font " << o.font << " (face " << o.face
              << "): cannot be read as a TrueType font\n";
    return 2;
  }
  int missing = 0;
  for (const auto& [cp, where] : wanted) {
    if (cp == ' ' || stbtt_FindGlyphIndex(&font, static_cast<int>(cp)) != 0) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    std::cerr << (where.empty() ? "ASCII" : where) << ": character \""
              << engine::draw::EncodeUtf8(cp) << "\" (" << code << ") is not in font " << o.font
              << "\n";
    ++missing;
  }
  if (missing > 0) return 1;

  const float pixelHeight = o.pixelHeight;
  const int padding = std::max(2, static_cast<int>(pixelHeight * kPaddingPerPixelHeight + 0.5f));
  const float distScale = 128.0f / static_cast<float>(padding);
  const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
  GlyphAtlas atlas;
  atlas.pixelHeight = pixelHeight;
  atlas.ascent = ascent * scale;
  atlas.descent = descent * scale;
  atlas.lineGap = lineGap * scale;
  atlas.onEdge = kOnEdge;
  atlas.distScale = distScale;

  std::vector<Bitmap> bitmaps;
  Packer packer;
  for (const auto& entry : wanted) {
    const char32_t cp = entry.first;
    Bitmap b;
    b.glyph.codepoint = cp;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, static_cast<int>(cp), &advance, &bearing);
    b.glyph.advance = advance * scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, static_cast<int>(cp), padding, kOnEdge,
                                               distScale, &w, &h, &xoff, &yoff);
    if (sdf) {
      int x = 0, y = 0;
      packer.Place(w, h, x, y);
      b.glyph.x = static_cast<std::uint16_t>(x);
      b.glyph.y = static_cast<std::uint16_t>(y);
      b.glyph.width = static_cast<std::uint16_t>(w);
      b.glyph.height = static_cast<std::uint16_t>(h);
      b.glyph.left = static_cast<float>(xoff);
      b.glyph.top = static_cast<float>(-yoff);
      b.sdf.assign(sdf, sdf + w * h);
      stbtt_FreeSDF(sdf, nullptr);
      if (o.distanceStep > 1) RoundDistances(b.sdf, o.distanceStep);
    }
    bitmaps.push_back(std::move(b));
  }
  atlas.width = kAtlasWidth;
  atlas.height = (packer.height() + 3) / 4 * 4;
  atlas.pixels.assign(static_cast<std::size_t>(atlas.width) * atlas.height, 0);
  for (const Bitmap& b : bitmaps) {
    const Glyph& g = b.glyph;
    for (int row = 0; row < g.height; ++row) {
      std::copy_n(b.sdf.begin() + row * g.width, g.width,
                  atlas.pixels.begin() + (g.y + row) * atlas.width + g.x);
    }
    atlas.Add(g);
  }

  const std::vector<std::uint8_t> bytes = atlas.Serialize();
  std::ofstream out(o.out, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::cerr << "trayfall-glyph-bake: " << o.out << ": cannot be written\n";
    return 2;
  }
  if (!o.png.empty() && !stbi_write_png(o.png.c_str(), atlas.width, atlas.height, 1,
                                        atlas.pixels.data(), atlas.width)) {
    std::cerr << "trayfall-glyph-bake: " << o.png << ": cannot be written\n";
    return 2;
  }
  std::cout << "trayfall-glyph-bake: " << atlas.glyphs().size() << " glyphs, " << atlas.width
            << " x " << atlas.height << " -> " << o.out << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--font" && hasValue) {
      o.font = argv[++i];
    } else if (a == "--out" && hasValue) {
      o.out = argv[++i];
    } else if (a == "--png" && hasValue) {
      o.png = argv[++i];
    } else if (a == "--face" && hasValue) {
      o.face = std::atoi(argv[++i]);
    } else if (a == "--pixel-height" && hasValue) {
      o.pixelHeight = static_cast<float>(std::atof(argv[++i]));
      if (!(o.pixelHeight >= 8.0f && o.pixelHeight <= 256.0f))
        return Usage("--pixel-height must be between 8 and 256");
    } else if (a == "--distance-step" && hasValue) {
      o.distanceStep = std::atoi(argv[++i]);
      if (o.distanceStep < 1 || o.distanceStep > 32)
        return Usage("--distance-step must be between 1 and 32");
    } else if (a.rfind("--", 0) == 0) {
      return Usage("unknown or incomplete option " + a);
    } else {
      o.sources.push_back(a);
    }
  }
  if (o.font.empty() || o.out.empty()) return Usage("--font and --out are required");
  return Bake(o);
}
