#pragma once
// The interface pass: after the 3D pass, into the same framebuffer, submits the draw list of
// every shown canvas of the scene (built by engine::draw::UiDrawListBuilder) with one program and
// one texture, a draw call per clip rectangle.
//
// Needs a current OpenGL ES 3.0 (or WebGL 2) context from Init on, for its whole life.

#include <string>

#include "engine/core/Scene.h"
#include "engine/draw/GlyphAtlas.h"
#include "engine/draw/UiDrawList.h"
#include "engine/draw/UiDrawListBuilder.h"
#include "platform/gl/FrameStats.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlTexture.h"

namespace platform::gl {

class UiRenderer {
 public:
  // The atlas this build baked.
  static std::string DefaultAtlasPath() { return TF_GLYPH_ATLAS_PATH; }

  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Hands the pass's program to the driver to compile and link, without waiting for it, as the
  // 3D pass's StartPrograms does. Optional: Init starts it itself otherwise.
  void StartProgram();
  // Reads the glyph atlas, compiles the program (or finishes the one StartProgram started) and
  // uploads the atlas; keeps a copy of the
  // pictures images are drawn with (the game's look). False with *error naming what failed (the
  // atlas file and why, the shader stage and the driver's log); the pass must not draw then.
  bool Init(const std::string& atlasPath, const engine::draw::PictureTable& pictures,
            std::string* error);

  // Builds the interface of `scene` for the engine's Screen and submits it to the bound
  // framebuffer of the given size; adds its draw calls, triangles and CPU time to `stats`.
  // Its times go into `stats` only when timed (off at first), as for the 3D pass.
  void Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight, FrameStats& stats);
  void SetTimed(bool timed) { timed_ = timed; }

  const engine::draw::GlyphAtlas& atlas() const { return atlas_; }
  // The list and what each graphic added to it, as of the last Draw.
  const engine::draw::UiDrawList& drawList() const { return list_; }
  const engine::draw::UiDrawListBuilder& builder() const { return builder_; }

 private:
  void Submit(int framebufferWidth, int framebufferHeight, FrameStats& stats);
  void Release();
  template <class T>
  static bool Same(const std::vector<T>& a, const std::vector<T>& b);

  engine::draw::GlyphAtlas atlas_;
  engine::draw::PictureTable pictures_;
  engine::draw::UiDrawListBuilder builder_{&atlas_, &pictures_};
  engine::draw::UiDrawList list_;
  GlProgram program_;
  GlTexture texture_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLint screenUniform_ = -1;
  // Between StartProgram and Init: whether the program started, and why not.
  bool programStarted_ = false;
  bool programRunning_ = false;
  std::string startError_;
  glm::vec2 heldScreen_{-1.0f};  // what uScreen was last set to
  // What the buffers hold, to leave them alone while the interface does not change.
  std::vector<engine::draw::UiVertex> uploadedVertices_;
  std::vector<std::uint32_t> uploadedIndices_;
  bool ready_ = false;
  bool timed_ = false;
};

}  // namespace platform::gl
