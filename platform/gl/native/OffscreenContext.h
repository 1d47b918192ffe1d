#pragma once
// A GL ES 3 context with no window, and a framebuffer to draw into and read back: for tests and
// benchmarks on machines without a display. EGL on Mesa's surfaceless platform (software GL where
// there is no GPU), falling back to the default display with a small pbuffer.
//
// Init makes the context current on the calling thread and binds the framebuffer, so a renderer
// can draw at once. With samples > 1 the colour goes to a multisampled renderbuffer that
// ReadPixels resolves first; a driver that offers fewer samples gets its maximum.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/GlApi.h"

namespace platform::gl {

class OffscreenContext {
 public:
  OffscreenContext() = default;
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // False with *error naming the step that failed (no EGL display, no ES 3 config, no context,
  // incomplete framebuffer).
  bool Init(int width, int height, int samples, std::string* error);

  // Binds the framebuffer for drawing and sets the viewport to all of it.
  void Bind() const;
  // The picture as RGBA8, width * height * 4 bytes, top row first (as images are stored).
  // Leaves the drawing framebuffer bound.
  std::vector<std::uint8_t> ReadPixels() const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  // The driver's GL_RENDERER string, for messages.
  std::string rendererName() const;

 private:
  bool CreateContext(std::string* error);
  bool CreateFramebuffers(int samples, std::string* error);
  void Destroy();

  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  void* surface_ = nullptr;  // EGLSurface of the pbuffer fallback; none when surfaceless
  GLuint drawFbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  GLuint resolveFbo_ = 0, resolveRb_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
};

// Writes RGBA8 pixels (top row first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace platform::gl
