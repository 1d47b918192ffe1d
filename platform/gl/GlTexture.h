#pragma once
// A 2D texture uploaded from pixels in memory (RGBA8, or single-channel R8 for masks such as a
// glyph atlas). Rows are given top row first, as images are stored; the texture keeps them in that
// order, so texture coordinate v = 0 is the image's top row.
//
// Needs a current GL context for Upload and destruction. Move-only.

#include <cstdint>

#include "platform/gl/GlApi.h"

namespace platform::gl {

class GlTexture {
 public:
  enum class Format { kRgba8, kR8 };
  struct Options {
    Format format = Format::kRgba8;
    bool linear = true;    // bilinear filtering; false: nearest (pixel art, exact lookups)
    bool mipmaps = false;  // trilinear minification, for textures drawn much smaller
    bool repeat = false;   // wrap; false: clamp to edge
  };

  GlTexture() = default;
  ~GlTexture();
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  // Replaces any previous texture. `pixels` holds width * height * (4 or 1) bytes, rows tightly
  // packed. False (and nothing kept) for a size below 1 or a null pointer.
  bool Upload(int width, int height, const std::uint8_t* pixels, const Options& options);
  // Binds to texture unit `unit` (0, 1, ...).
  void Bind(int unit) const;
  void Release();

  GLuint id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform::gl
