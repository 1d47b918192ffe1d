/*
 * Uploads pixels into a GL texture it owns and sets filtering and wrapping from the options.
 * Upload leaves the texture bound to whichever unit was active, while Bind picks the unit and
 * leaves it active. Id 0 marks an empty object, which Release and the moves depend on.
 */
#include "platform/gl/GlTexture.h"

#include <utility>

namespace platform::gl {

GlTexture::~GlTexture() { Release(); }

GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

void GlTexture::Release() {
  if (id_ != 0) glDeleteTextures(1, &id_);
  id_ = 0;
  width_ = height_ = 0;
}

bool GlTexture::Upload(int width, int height, const std::uint8_t* pixels, const Options& options) {
  Release();
  if (width < 1 || height < 1 || pixels == nullptr) return false;
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  // Single-channel rows are rarely a multiple of 4 bytes long.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool rgba = options.format == Format::kRgba8;
  glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, width, height, 0, rgba ? GL_RGBA : GL_RED,
               GL_UNSIGNED_BYTE, pixels);
  // Back to GL's default: this is context state that would otherwise carry over into other
  // uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const GLint mag = options.linear ? GL_LINEAR : GL_NEAREST;
  // GL's default minifying filter needs mipmaps; a texture left on it without them is incomplete
  // and samples as black, so min is set in both cases.
  GLint min = mag;
  if (options.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    min = options.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
  }
  const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  width_ = width;
  height_ = height;
  return true;
}

void GlTexture::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace platform::gl
