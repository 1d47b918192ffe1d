#pragma once
// The 3D pass: draws what the scene's render data says (mesh renderers with their materials,
// sprites, particles, trails) through the main camera. The interface pass runs after it, into the
// same framebuffer, and adds its figures to the same FrameStats.
//
// Needs a current OpenGL ES 3.0 (or WebGL 2) context from Init on, for its whole life. Draw
// renders into the framebuffer currently bound (the window's, or an offscreen one), covering all
// of it, and never changes the scene: it only reads. Building the frame's data is
// engine::draw::FrameBuilder's; this pass only submits it.

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/draw/Look.h"
#include "platform/gl/FrameStats.h"

namespace platform::gl {

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Hands the pass's shaders to the driver to compile and link, and returns without waiting for
  // them: called as soon as the context is there, the driver compiles while the caller builds its
  // scene. Optional (Init starts them itself otherwise); whether they compiled, Init says.
  void StartPrograms();
  // Checks the context (OpenGL ES 3 or WebGL 2), compiles the shaders (or finishes those that
  // StartPrograms started) and uploads the look's meshes (the look is not kept: the frame builder
  // copies what it needs). False with *error naming what failed; the renderer must not draw then.
  bool Init(const engine::draw::Look& look, std::string* error);
  // One frame of `scene`, through its main camera, at the framebuffer's size in pixels. The scene
  // has nothing to draw without a main camera: the frame is then just the background.
  void Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight);
  // The figures of the last Draw. Its times are measured only when timed (off at first): reading
  // the clock is a call out to the browser there, and nothing but a benchmark reads them.
  const FrameStats& stats() const;
  void SetTimed(bool timed);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gl
