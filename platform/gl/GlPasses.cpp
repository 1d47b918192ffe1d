#include "platform/gl/GlPasses.h"

#include "game/look/GameLook.h"
#include "platform/gl/GlApi.h"

namespace platform {

void GlPasses::StartPrograms() {
  board_.StartPrograms();
  ui_.StartProgram();
  // Commands wait in the context's buffer until it is flushed: the driver starts on them now.
  glFlush();
  programsStarted_ = true;
}

bool GlPasses::Init(std::string* error) {
  if (!programsStarted_) StartPrograms();
  programsStarted_ = false;
  const engine::draw::Look look = game::look::GameLook();
  return board_.Init(look, error) && ui_.Init(atlasPath_, look.pictures, error);
}

void GlPasses::Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight) {
  board_.Draw(scene, framebufferWidth, framebufferHeight);
  stats_ = board_.stats();
  ui_.Draw(scene, framebufferWidth, framebufferHeight, stats_);
}

}  // namespace platform
