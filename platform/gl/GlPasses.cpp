#include "platform/gl/GlPasses.h"

namespace platform {

bool GlPasses::Init(std::string* error) {
  return board_.Init(error) && ui_.Init(atlasPath_, error);
}

void GlPasses::Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight) {
  board_.Draw(scene, framebufferWidth, framebufferHeight);
  stats_ = board_.stats();
  ui_.Draw(scene, framebufferWidth, framebufferHeight, stats_);
}

}  // namespace platform
