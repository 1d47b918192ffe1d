#pragma once
// The frame's two drawing passes on WebGL 2: the board (gl::Renderer), then the interface over it
// (gl::UiRenderer), both into the canvas's framebuffer.

#include <string>

#include "platform/app/FramePass.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/ui/UiRenderer.h"

namespace platform::web {

class WebGlPasses : public FramePass {
 public:
  explicit WebGlPasses(std::string atlasPath) : atlasPath_(std::move(atlasPath)) {}
  bool Init(std::string* error) override;
  void Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight) override;

 private:
  std::string atlasPath_;
  gl::Renderer board_;
  gl::UiRenderer ui_;
  gl::FrameStats stats_;
};

}  // namespace platform::web
