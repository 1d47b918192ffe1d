#include "platform/gl/Renderer.h"

#include <chrono>
#include <cstring>

#include "platform/gl/GlApi.h"

namespace platform::gl {

struct Renderer::Impl {
  FrameStats stats;
  bool ready = false;
};

namespace {

// OpenGL ES reports "OpenGL ES 3.x ..."; WebGL 2 through emscripten reports "OpenGL ES 3.0
// (WebGL 2.0)". Anything else (ES 2, a desktop core profile) lacks what the shaders need.
bool IsEs3(const char* version) {
  return version != nullptr && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3' &&
         version[10] <= '9';
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::Init(std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  impl_->ready = false;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr) {
    *error = "GL: no current OpenGL ES context (glGetString(GL_VERSION) returned nothing)";
    return false;
  }
  if (!IsEs3(version)) {
    *error = std::string("GL: OpenGL ES 3.0 or WebGL 2 needed, the context is \"") + version + "\"";
    return false;
  }
  impl_->ready = true;
  return true;
}

void Renderer::Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight) {
  (void)scene;
  const auto start = std::chrono::steady_clock::now();
  impl_->stats.Reset();
  if (!impl_->ready) return;
  glViewport(0, 0, framebufferWidth, framebufferHeight);
  glClearColor(0.93f, 0.90f, 0.86f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  impl_->stats.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const FrameStats& Renderer::stats() const { return impl_->stats; }

}  // namespace platform::gl
