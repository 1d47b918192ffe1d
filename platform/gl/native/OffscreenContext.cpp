/*
 * Creates an OpenGL ES 3 context without a window, gives it a framebuffer to draw into, and turns
 * the result into top-down RGBA bytes that can be saved as a PNG. Init opens the display, makes
 * the context current and then builds two framebuffers: one for drawing, possibly multisampled,
 * and a single-sampled one for reading back. Callers draw after Init or Bind, then call
 * ReadPixels, which resolves, reads, flips and binds the drawing framebuffer again. Handles are
 * stored in members as soon as they exist, so Destroy can release a half-built context as well as
 * a complete one.
 */
#include "platform/gl/native/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::gl {
namespace {

// eglGetError reports on the latest EGL call in this thread and resets the code, so this must run
// straight after the failing call, before any cleanup.
std::string EglError(const char* step) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string("offscreen GL: ") + step + " failed (EGL error " + code + ")";
}

// Matches whole names only: a hit must start the list or follow a space, and end at a space or the
// terminator. Looking for "EGL_A" in "EGL_AB EGL_A" skips the first hit and accepts the second. A
// null list counts as having no extensions.
bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

// Mesa's surfaceless platform needs no X or Wayland server; without it, the default display.
EGLDisplay OpenDisplay(bool* surfaceless) {
  // Asking with no display returns the client extensions, or null where EGL doesn't support such a
  // query, which HasExtension takes as none.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  *surfaceless = false;
  if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay != nullptr) {
      EGLDisplay display =
          getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
        *surfaceless = true;
        return display;
      }
    }
  }
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  // Also reached when the surfaceless display exists but won't initialise; *surfaceless is then
  // still false, so the caller asks for a pbuffer.
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  return EGL_NO_DISPLAY;
}

}  // namespace

OffscreenContext::~OffscreenContext() { Destroy(); }

// Can be called again: the previous context is released first, even if the new size is then
// refused. On failure nothing is left half built, and *error, which may be null, says why.
bool OffscreenContext::Init(int width, int height, int samples, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  Destroy();
  if (width < 1 || height < 1) {
    *error = "offscreen GL: framebuffer size must be at least 1 x 1";
    return false;
  }
  width_ = width;
  height_ = height;
  // The order matters, because the framebuffer calls need the context that CreateContext makes
  // current.
  if (!CreateContext(error) || !CreateFramebuffers(samples, error)) {
    Destroy();
    return false;
  }
  Bind();
  return true;
}

// On failure it returns with whatever it has already stored in the members; Init's call to Destroy
// cleans that up.
bool OffscreenContext::CreateContext(std::string* error) {
  bool surfaceless = false;
  EGLDisplay display = OpenDisplay(&surfaceless);
  if (display == EGL_NO_DISPLAY) {
    *error = EglError("opening an EGL display (surfaceless or default)");
    return false;
  }
  display_ = display;
  // eglCreateContext creates a context for the API currently bound to this thread, so this has to
  // come first.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    *error = EglError("eglBindAPI(OpenGL ES)");
    return false;
  }
  // The surface type is a bit mask, so 0 asks for nothing. Leaving the attribute out would not do
  // the same: its default demands window support. No depth is requested, since the framebuffer
  // object brings its own.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES3_BIT,
                                     EGL_SURFACE_TYPE,
                                     surfaceless ? 0 : EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  // eglChooseConfig succeeds even when nothing matches, hence the check on the count.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
    *error = "offscreen GL: no EGL config offers OpenGL ES 3";
    return false;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                      EGL_NONE};
  context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context_ == EGL_NO_CONTEXT) {
    // Destroy and rendererName test against nullptr, so EGL's own "none" value is turned into
    // that.
    context_ = nullptr;
    *error = EglError("creating an OpenGL ES 3.0 context");
    return false;
  }
  if (!surfaceless) {
    // The framebuffer object is what we draw into; the pbuffer only satisfies eglMakeCurrent.
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display, config, pbufferAttributes);
    if (surface_ == EGL_NO_SURFACE) {
      surface_ = nullptr;
      *error = EglError("creating a pbuffer surface");
      return false;
    }
  }
  EGLSurface surface = surface_ != nullptr ? surface_ : EGL_NO_SURFACE;
  if (!eglMakeCurrent(display, surface, surface, context_)) {
    *error = EglError("making the offscreen context current");
    return false;
  }
  return true;
}

bool OffscreenContext::CreateFramebuffers(int samples, std::string* error) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request above the driver's limit is lowered, not refused: 8 with a maximum of 4 becomes 4,
  // and a negative one becomes 0. A request for 1 is then treated as no multisampling.
  samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));
  if (samples_ == 1) samples_ = 0;

  glGenRenderbuffers(1, &colorRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  // With 0 samples this allocates the same storage as the plain call, so one path serves both
  // cases.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
  glGenRenderbuffers(1, &depthRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  // Must use the same sample count as the colour buffer, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
  glGenFramebuffers(1, &drawFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "offscreen GL: the drawing framebuffer is incomplete";
    return false;
  }
  // Multisampled pixels cannot be read directly: they are resolved into this one first.
  glGenRenderbuffers(1, &resolveRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
  // Same size and format as the drawing colour buffer, which a multisample resolve requires in
  // OpenGL ES 3.0.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "offscreen GL: the read-back framebuffer is incomplete";
    return false;
  }
  return true;
}

void OffscreenContext::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
}

// Needs this context to be current. The result holds width * height * 4 bytes, with the top row
// first.
std::vector<std::uint8_t> OffscreenContext::ReadPixels() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height_));
  // Rows must be packed without gaps to fit the buffer. Under an alignment of 8, a 3-pixel row of
  // 12 bytes would take 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  // OpenGL's first row is the bottom one, so rows are copied in reverse: at height 3, output row 0
  // comes from row 2.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(&topDown[static_cast<std::size_t>(y) * rowBytes],
                &bottomUp[static_cast<std::size_t>(height_ - 1 - y) * rowBytes], rowBytes);
  }
  Bind();
  return topDown;
}

// Gives an empty string before Init or after Destroy.
std::string OffscreenContext::rendererName() const {
  const GLubyte* name = context_ != nullptr ? glGetString(GL_RENDERER) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// Safe to repeat, as every handle is reset. The GL objects go first, while there is still a
// context to delete them in; names that were never generated are 0, which the delete calls ignore.
void OffscreenContext::Destroy() {
  if (context_ != nullptr) {
    GLuint framebuffers[] = {drawFbo_, resolveFbo_};
    GLuint renderbuffers[] = {colorRb_, depthRb_, resolveRb_};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
  }
  drawFbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveRb_ = 0;
  if (display_ != nullptr) {
    // Released from the thread first, because EGL puts off destroying a context or surface that is
    // still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != nullptr) eglDestroySurface(display_, surface_);
    if (context_ != nullptr) eglDestroyContext(display_, context_);
    // The display is left initialised: EGL displays are shared per process, and terminating one
    // would pull it from under another offscreen context still alive.
  }
  display_ = context_ = surface_ = nullptr;
}

// Expects tightly packed rows with the top one first, as ReadPixels returns them. A buffer that is
// too short is refused, and bytes beyond the image are ignored. False also covers a file that
// could not be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
  if (width < 1 || height < 1 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    return false;
  }
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace platform::gl
