#include "platform/gl/GlPasses.h"

#include "game/look/GameLook.h"

namespace platform {

bool GlPasses::Init(std::string* error) {
  const engine::draw::Look look = game::look::GameLook();
  return board_.Init(look, error) && ui_.Init(atlasPath_, look.pictures, error);
}

void GlPasses::Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight) {
  board_.Draw(scene, framebufferWidth, framebufferHeight);
  stats_ = board_.stats();
  ui_.Draw(scene, framebufferWidth, framebufferHeight, stats_);
}

}  // namespace platform
