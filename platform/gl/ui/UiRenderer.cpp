/*
 * Draws the scene's interface as indexed triangles with one shader program and one atlas texture.
 * Init must succeed before anything reaches the driver: it loads the atlas, finishes the program
 * and records the vertex layout, and only then sets ready_. Draw rebuilds the list every frame,
 * and Submit uploads it only where it differs from the copies of the last upload, then issues one
 * scissored draw per command. Those copies must match what the GL buffers hold, so Release drops
 * both together.
 */
#include "platform/gl/ui/UiRenderer.h"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/SteadyClock.h"
#include "engine/render/Screen.h"
#include "platform/gl/ui/UiShaders.h"

namespace platform::gl {
namespace {

using engine::draw::GlyphAtlas;
using engine::draw::UiDrawCommand;
using engine::draw::UiVertex;

using Clock = engine::SteadyClock;

// The list is compared byte for byte with what was last uploaded: no padding may hide in it.
static_assert(sizeof(UiVertex) == 11 * sizeof(float));

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Describes one field of UiVertex to the bound vertex array. The offset travels as a pointer
// because GL reads it as a byte offset into the buffer bound to GL_ARRAY_BUFFER, which must
// therefore be bound first.
void Attribute(GLuint index, GLint size, GLenum type, bool normalized, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace

UiRenderer::~UiRenderer() { Release(); }

// Clearing the copies matters as much as deleting the buffers: if they stayed, an unchanged
// interface would compare equal after the next Init and never be uploaded into the new, empty
// buffers.
void UiRenderer::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  uploadedVertices_.clear();
  uploadedIndices_.clear();
  ready_ = false;
}

// A failure is kept in programRunning_ and startError_ for Init to report. programStarted_ is set
// either way, so Init does not start the program a second time.
void UiRenderer::StartProgram() {
  startError_.clear();
  programRunning_ =
      program_.Start("interface", ui_shaders::kVertex, ui_shaders::kFragment, &startError_);
  programStarted_ = true;
}

bool UiRenderer::Init(const std::string& atlasPath, const engine::draw::PictureTable& pictures,
                      std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  Release();
  if (!programStarted_) StartProgram();
  programStarted_ = false;
  std::string why;
  auto atlas = GlyphAtlas::Load(atlasPath, why);
  if (!atlas) {
    *error = "Interface: " + why;
    // The started program is finished before it is released. Its message may overwrite why, which
    // has already been copied into *error.
    if (programRunning_) program_.Finish(&why);
    program_.Release();
    return false;
  }
  // Assigned in place because builder_ holds the address of atlas_. Texts laid out with the former
  // glyphs are then dropped.
  atlas_ = std::move(*atlas);
  builder_.ForgetLaidTexts();
  pictures_ = pictures;
  GlTexture::Options options;
  options.format = GlTexture::Format::kR8;
  const bool uploaded = texture_.Upload(atlas_.width, atlas_.height, atlas_.pixels.data(), options);
  // The program is waited for after the atlas went to the driver, which compiled meanwhile.
  if (!programRunning_) {
    *error = startError_;
    return false;
  }
  if (!program_.Finish(error)) return false;
  if (!uploaded) {
    *error = "Interface: the glyph atlas " + atlasPath + " could not be uploaded as a texture";
    return false;
  }
  screenUniform_ = program_.Uniform("uScreen");
  heldScreen_ = glm::vec2(-1.0f);  // a new program holds no screen size yet
  program_.Use();
  // Texture unit 0, the one Submit binds the atlas to. glUniform acts on the program in use, hence
  // Use just before.
  glUniform1i(program_.Uniform("uAtlas"), 0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // The vertex array is bound first so that it records the index buffer binding and the attributes
  // set below.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  Attribute(0, 2, GL_FLOAT, false, offsetof(UiVertex, position));
  Attribute(1, 2, GL_FLOAT, false, offsetof(UiVertex, local));
  Attribute(2, 4, GL_FLOAT, false, offsetof(UiVertex, params));
  Attribute(3, 2, GL_FLOAT, false, offsetof(UiVertex, style));
  // Four bytes normalized to 0..1, so 255 arrives in the shader as 1.0. With the ten floats before
  // them they make up the 11 * 4 = 44 bytes of a vertex.
  Attribute(4, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, color));
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

void UiRenderer::Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight,
                      FrameStats& stats) {
  const glm::vec2 screen(static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
  // Untimed frames read no clock. On both paths the list is built even when the pass is not ready,
  // so drawList() stays current.
  if (!timed_) {
    builder_.Build(scene, screen, list_);
    if (ready_ && !list_.indices.empty()) Submit(framebufferWidth, framebufferHeight, stats);
    return;
  }
  const auto start = Clock::now();
  builder_.Build(scene, screen, list_);
  stats.cpuMilliseconds += Milliseconds(start, Clock::now());
  if (!ready_ || list_.indices.empty()) return;
  const auto submitStart = Clock::now();
  Submit(framebufferWidth, framebufferHeight, stats);
  stats.submitMilliseconds += Milliseconds(submitStart, Clock::now());
}

// Compares bits, not values: 0.0 and -0.0 count as different, which costs just one extra upload.
// The empty case is split off because data() may then be null.
template <class T>
bool UiRenderer::Same(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void UiRenderer::Submit(int framebufferWidth, int framebufferHeight, FrameStats& stats) {
  glViewport(0, 0, framebufferWidth, framebufferHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1.0
  // gives 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  program_.Use();
  const float sw = static_cast<float>(engine::Screen::width());
  const float sh = static_cast<float>(engine::Screen::height());
  // The program keeps the value: set again only when the screen changed size.
  if (heldScreen_ != glm::vec2(sw, sh)) {
    glUniform2f(screenUniform_, sw, sh);
    heldScreen_ = glm::vec2(sw, sh);
  }
  texture_.Bind(0);
  glBindVertexArray(vao_);
  // An interface that stands still while the board moves is handed to the driver once, not
  // every frame. The index buffer is the vertex array's own binding, so it needs no bind to draw.
  if (!Same(list_.vertices, uploadedVertices_)) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.vertices.size() * sizeof(UiVertex)),
                 list_.vertices.data(), GL_STREAM_DRAW);
    uploadedVertices_ = list_.vertices;
  }
  if (!Same(list_.indices, uploadedIndices_)) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list_.indices.size() * sizeof(std::uint32_t)),
                 list_.indices.data(), GL_STREAM_DRAW);
    uploadedIndices_ = list_.indices;
  }
  // The list is in the engine's screen pixels; the framebuffer may be larger (a high-DPI window).
  const float kx = static_cast<float>(framebufferWidth) / sw;
  const float ky = static_cast<float>(framebufferHeight) / sh;
  for (const UiDrawCommand& c : list_.commands) {
    if (c.indexCount == 0) continue;
    // Rounded outwards so that a fractional clip edge loses no pixel: at kx 1.5 a clip from 101 to
    // 203 becomes 151.5 to 304.5, so 151 to 305, a width of 154. The y axis needs no flip, since
    // the list and glScissor both count from the bottom.
    const auto x0 = static_cast<GLint>(std::floor(c.clip.xMin() * kx));
    const auto y0 = static_cast<GLint>(std::floor(c.clip.yMin() * ky));
    const auto x1 = static_cast<GLint>(std::ceil(c.clip.xMax() * kx));
    const auto y1 = static_cast<GLint>(std::ceil(c.clip.yMax() * ky));
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(c.firstIndex * sizeof(std::uint32_t)));
    stats.drawCalls += 1;
    stats.triangles += c.indexCount / 3;
  }
  glBindVertexArray(0);
  // Scissor and depth mask are put back because both also limit a later glClear. Depth test and
  // face culling stay off, so a pass that needs them has to enable them itself.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace platform::gl
