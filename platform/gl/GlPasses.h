#pragma once
// The two drawing passes of a frame on GL ES 3 / WebGL 2, for the desktop and the browser alike:
// the board (platform::gl::Renderer), then the interface over it (UiRenderer), with the figures
// of both in one FrameStats. This is where the game's look (game/look) is handed to the passes,
// as data: the passes themselves know nothing of the game.

#include <string>

#include "platform/app/FramePass.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/ui/UiRenderer.h"

namespace platform {

class GlPasses : public FramePass {
 public:
  explicit GlPasses(std::string atlasPath = gl::UiRenderer::DefaultAtlasPath())
      : atlasPath_(std::move(atlasPath)) {}
  // Hands the shaders of both passes to the driver and returns at once: called as soon as the
  // context is current, they compile while the caller reads its content and builds its scene,
  // and Init waits for them after its own work. Optional: Init starts them itself otherwise.
  void StartPrograms();
  // Builds the game's look and sets both passes up with it; false with *error as their Inits say.
  bool Init(std::string* error) override;
  void Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight) override;
  const gl::FrameStats& stats() const { return stats_; }

 private:
  std::string atlasPath_;
  gl::Renderer board_;
  gl::UiRenderer ui_;
  gl::FrameStats stats_;
  bool programsStarted_ = false;
};

}  // namespace platform
