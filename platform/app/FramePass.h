#pragma once
// One drawing pass of a frame (the 3D board, then the interface over it) and the sound output:
// the seams through which the shared frame loop reaches the renderer and audio of a front-end.

#include <string>

namespace engine {
class Scene;
}

namespace platform {

class FramePass {
 public:
  virtual ~FramePass() = default;
  // Once, with the context current. False with `error` naming what failed (a shader, a font).
  virtual bool Init(std::string* error) = 0;
  virtual void Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight) = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Once per frame, after the scene stepped: starts and stops what the frame asked for.
  virtual void Update(double dt) = 0;
};

}  // namespace platform
