#include "engine/draw/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/storage/TextFile.h"

namespace engine::draw {
namespace {

constexpr char kMagic[4] = {'T', 'F', 'G', 'A'};
// 2: the picture holds only the glyphs' boxes, each stored as differences from a prediction.
constexpr std::uint32_t kVersion = 2;
// Larger than any atlas the baker writes; keeps a corrupt header from asking for gigabytes.
constexpr std::uint32_t kMaxSide = 8192;

class Writer {
 public:
  template <class T>
  void Put(T value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  std::vector<std::uint8_t> bytes;
};

class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& value) {
    if (bytes_.size() - at_ < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }
  const std::uint8_t* here() const { return bytes_.data() + at_; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
};

// A pixel of a glyph's box predicted from its neighbours to the left, above and above-left, as
// read before it: left + above - above-left, held to a byte, where a neighbour beyond the box's
// left or top edge counts as 0. The file keeps each pixel's difference from this prediction. A
// distance field changes smoothly, so most differences are small and the download's compression
// packs them into far fewer bytes than the distances themselves. Only the box's own pixels take
// part, so boxes read back in any order, and the space between them is never stored.
int Predicted(const std::vector<std::uint8_t>& pixels, int width, const Glyph& g, int x, int y) {
  auto at = [&](int px, int py) -> int {
    return px < 0 || py < 0 ? 0 : pixels[static_cast<std::size_t>(g.y + py) * width + (g.x + px)];
  };
  return std::clamp(at(x - 1, y) + at(x, y - 1) - at(x - 1, y - 1), 0, 255);
}

std::size_t BoxPixels(const std::vector<Glyph>& glyphs) {
  std::size_t n = 0;
  for (const Glyph& g : glyphs) n += static_cast<std::size_t>(g.width) * g.height;
  return n;
}

}  // namespace

const Glyph* GlyphAtlas::Find(char32_t codepoint) const {
  auto it = index_.find(codepoint);
  return it == index_.end() ? nullptr : &glyphs_[it->second];
}

void GlyphAtlas::Add(const Glyph& glyph) {
  auto it = index_.find(glyph.codepoint);
  if (it != index_.end()) {
    glyphs_[it->second] = glyph;
    return;
  }
  index_[glyph.codepoint] = glyphs_.size();
  glyphs_.push_back(glyph);
}

std::vector<std::uint8_t> GlyphAtlas::Serialize() const {
  Writer w;
  for (char c : kMagic) w.Put(c);
  w.Put(kVersion);
  w.Put(static_cast<std::uint32_t>(width));
  w.Put(static_cast<std::uint32_t>(height));
  for (float f : {pixelHeight, ascent, descent, lineGap, onEdge, distScale}) w.Put(f);
  w.Put(static_cast<std::uint32_t>(glyphs_.size()));
  for (const Glyph& g : glyphs_) {
    w.Put(static_cast<std::uint32_t>(g.codepoint));
    for (std::uint16_t v : {g.x, g.y, g.width, g.height}) w.Put(v);
    for (float f : {g.left, g.top, g.advance}) w.Put(f);
  }
  w.bytes.reserve(w.bytes.size() + BoxPixels(glyphs_));
  for (const Glyph& g : glyphs_) {
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        const int value = pixels[static_cast<std::size_t>(g.y + y) * width + (g.x + x)];
        w.bytes.push_back(static_cast<std::uint8_t>(value - Predicted(pixels, width, g, x, y)));
      }
    }
  }
  return std::move(w.bytes);
}

std::optional<GlyphAtlas> GlyphAtlas::Parse(const std::vector<std::uint8_t>& bytes,
                                            std::string& error) {
  Reader r(bytes);
  char magic[4] = {};
  std::uint32_t version = 0, w = 0, h = 0, count = 0;
  GlyphAtlas atlas;
  for (char& c : magic) r.Get(c);
  if (std::memcmp(magic, kMagic, 4) != 0) {
    error = "not a glyph atlas (wrong signature)";
    return std::nullopt;
  }
  if (!r.Get(version) || version != kVersion) {
    error =
        "glyph atlas version " + std::to_string(version) + ", expected " + std::to_string(kVersion);
    return std::nullopt;
  }
  bool ok = r.Get(w) && r.Get(h);
  for (float* f : {&atlas.pixelHeight, &atlas.ascent, &atlas.descent, &atlas.lineGap, &atlas.onEdge,
                   &atlas.distScale}) {
    ok = ok && r.Get(*f);
  }
  ok = ok && r.Get(count);
  if (!ok) {
    error = "truncated header";
    return std::nullopt;
  }
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || atlas.pixelHeight <= 0.0f ||
      atlas.distScale <= 0.0f) {
    error = "bad header (size " + std::to_string(w) + " x " + std::to_string(h) + ")";
    return std::nullopt;
  }
  atlas.width = static_cast<int>(w);
  atlas.height = static_cast<int>(h);
  for (std::uint32_t i = 0; i < count; ++i) {
    Glyph g;
    std::uint32_t cp = 0;
    ok = r.Get(cp) && r.Get(g.x) && r.Get(g.y) && r.Get(g.width) && r.Get(g.height) &&
         r.Get(g.left) && r.Get(g.top) && r.Get(g.advance);
    if (!ok) {
      error = "truncated at glyph " + std::to_string(i) + " of " + std::to_string(count);
      return std::nullopt;
    }
    if (g.x + g.width > w || g.y + g.height > h) {
      error = "glyph " + std::to_string(i) + " lies outside the picture";
      return std::nullopt;
    }
    g.codepoint = static_cast<char32_t>(cp);
    atlas.Add(g);
  }
  const std::size_t size = BoxPixels(atlas.glyphs_);
  if (r.left() != size) {
    error = "picture has " + std::to_string(r.left()) + " bytes, expected " + std::to_string(size);
    return std::nullopt;
  }
  atlas.pixels.assign(static_cast<std::size_t>(w) * h, 0);
  const std::uint8_t* next = r.here();
  for (const Glyph& g : atlas.glyphs_) {
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        const int value = *next++ + Predicted(atlas.pixels, atlas.width, g, x, y);
        atlas.pixels[static_cast<std::size_t>(g.y + y) * w + (g.x + x)] =
            static_cast<std::uint8_t>(value);
      }
    }
  }
  return atlas;
}

std::optional<GlyphAtlas> GlyphAtlas::Load(const std::string& path, std::string& error) {
  const auto text = engine::ReadTextFile(path);
  if (!text) {
    error = "glyph atlas " + path + ": cannot be opened";
    return std::nullopt;
  }
  const std::vector<std::uint8_t> bytes(text->begin(), text->end());
  std::string why;
  auto atlas = Parse(bytes, why);
  if (!atlas) error = "glyph atlas " + path + ": " + why;
  return atlas;
}

}  // namespace engine::draw
