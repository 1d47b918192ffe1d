#include "platform/gl/Renderer.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SteadyClock.h"
#include "engine/draw/FrameBuilder.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/Shaders.h"

namespace platform::gl {
namespace {

using engine::draw::BillboardInstance;
using engine::draw::FrameBuilder;
using engine::draw::FrameData;
using engine::draw::MeshInstance;
using engine::draw::MeshLook;
using engine::draw::MeshVertex;
using engine::draw::ShadowInstance;
using engine::draw::TrailVertex;

using Clock = engine::SteadyClock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

#ifndef __EMSCRIPTEN__
// OpenGL ES reports "OpenGL ES 3.x ..."; anything else (ES 2, a desktop core profile) lacks what
// the shaders need.
bool IsEs3(const char* version) {
  return version != nullptr && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3' &&
         version[10] <= '9';
}
#endif

// The soft light of the board: from above, a little from the left and from the camera's side.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(-0.35f, 0.85f, -0.40f));
const glm::vec3 kBackdropTop(0.74f, 0.80f, 0.88f);
const glm::vec3 kBackdropBottom(0.55f, 0.62f, 0.76f);

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
  GLsizei indexCount = 0;
  std::vector<MeshInstance> uploaded;  // what `instances` holds
};

// Hands `data` to the array buffer `buffer` unless it already holds exactly that (`held`, kept
// beside it): most of a board stands still while a few plates fly, and every upload is a copy
// across to the driver (in a browser, through JavaScript into another process).
static_assert(sizeof(MeshInstance) == 7 * sizeof(glm::vec4) &&
              sizeof(ShadowInstance) == 2 * sizeof(glm::vec4));  // compared byte for byte
template <class T>
void UploadIfChanged(GLuint buffer, const std::vector<T>& data, std::vector<T>& held) {
  if (data.size() == held.size() &&
      (data.empty() || std::memcmp(data.data(), held.data(), data.size() * sizeof(T)) == 0)) {
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
               GL_STREAM_DRAW);
  held = data;
}

// Per-instance float attributes: `count` vec4s from location `first`, then optional extra floats.
void InstanceVec4s(GLuint first, int count, GLsizei stride, std::size_t offset) {
  for (int i = 0; i < count; ++i) {
    const GLuint location = first + static_cast<GLuint>(i);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + sizeof(glm::vec4) * i));
    glVertexAttribDivisor(location, 1);
  }
}

// A uniform's value as last handed to its program, which keeps it: the camera stands still
// through a level, so a frame sets none of them again.
template <class T>
bool Changed(std::optional<T>& held, const T& value) {
  if (held && *held == value) return false;
  held = value;
  return true;
}

const float kQuadCorners[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f,  1.0f,
                              -1.0f, -1.0f, 1.0f, 1.0f,  -1.0f, 1.0f};

}  // namespace

struct Renderer::Impl {
  std::unique_ptr<FrameBuilder> builder;
  FrameData frame;
  GlProgram meshProgram, shadowProgram, billboardProgram, trailProgram, backdropProgram;
  std::vector<GpuMesh> meshes;
  GLuint quad = 0;
  GLuint shadowVao = 0, shadowInstances = 0;
  GLuint billboardVao = 0, billboardInstances = 0;
  GLuint trailVao = 0, trailVertices = 0;
  GLuint backdropVao = 0;
  std::vector<ShadowInstance> uploadedShadows;
  // Uniform locations, asked for once when the programs are built: each ask is a call into the
  // driver (in a browser, a string handed across to JavaScript), and a frame made ten of them.
  struct {
    GLint backdropTop = -1, backdropBottom = -1;
    GLint meshViewProjection = -1, meshLightDirection = -1, meshViewDirection = -1;
    GLint shadowViewProjection = -1, trailViewProjection = -1;
    GLint billboardViewProjection = -1, billboardCameraRight = -1, billboardCameraUp = -1;
  } uniforms;
  struct {
    std::optional<glm::mat4> meshViewProjection, shadowViewProjection, trailViewProjection,
        billboardViewProjection;
    std::optional<glm::vec3> meshViewDirection, billboardCameraRight, billboardCameraUp;
  } uniformValues;
  // Within one Submit: whether the see-through passes' state (no depth writes, blending) is on,
  // and the source factor of the blend function it was last set with (0: not yet).
  bool seeThrough = false;
  GLenum blendSource = 0;
  FrameStats stats;
  bool ready = false;
  bool depthChecked = false;
  bool timed = false;
  // Between StartPrograms and the end of Init: how many of ProgramSources() started, and why the
  // next one could not.
  bool programsStarted = false;
  std::size_t programsRunning = 0;
  std::string startError;

  ~Impl() { Release(); }
  std::array<GlProgramSource, 5> ProgramSources();
  void StartPrograms();
  bool FinishPrograms(std::string* error);
  void UploadMeshes(const std::vector<MeshLook>& source);
  void MakeQuadVaos();
  void Release();
  void Submit(int width, int height);
  void DrawMeshes();
  void DrawShadows();
  void DrawTrails();
  void DrawBillboards();
  void SeeThrough(GLenum blendSource);
};

std::array<GlProgramSource, 5> Renderer::Impl::ProgramSources() {
  return {{{&meshProgram, "mesh", shaders::kMeshVertex, shaders::kMeshFragment},
           {&shadowProgram, "shadow", shaders::kShadowVertex, shaders::kShadowFragment},
           {&billboardProgram, "billboard", shaders::kBillboardVertex, shaders::kBillboardFragment},
           {&trailProgram, "trail", shaders::kTrailVertex, shaders::kTrailFragment},
           {&backdropProgram, "backdrop", shaders::kBackdropVertex, shaders::kBackdropFragment}}};
}

void Renderer::Impl::StartPrograms() {
  startError.clear();
  programsRunning = gl::StartPrograms(ProgramSources(), &startError);
  programsStarted = true;
}

bool Renderer::Impl::FinishPrograms(std::string* error) {
  if (!programsStarted) StartPrograms();
  programsStarted = false;
  if (programsRunning < ProgramSources().size()) *error = startError;
  const bool built = gl::FinishPrograms(ProgramSources(), programsRunning, error);
  programsRunning = 0;
  if (!built) return false;
  uniforms.backdropTop = backdropProgram.Uniform("uTop");
  uniforms.backdropBottom = backdropProgram.Uniform("uBottom");
  uniforms.meshViewProjection = meshProgram.Uniform("uViewProjection");
  uniforms.meshLightDirection = meshProgram.Uniform("uLightDirection");
  uniforms.meshViewDirection = meshProgram.Uniform("uViewDirection");
  uniforms.shadowViewProjection = shadowProgram.Uniform("uViewProjection");
  uniforms.trailViewProjection = trailProgram.Uniform("uViewProjection");
  uniforms.billboardViewProjection = billboardProgram.Uniform("uViewProjection");
  uniforms.billboardCameraRight = billboardProgram.Uniform("uCameraRight");
  uniforms.billboardCameraUp = billboardProgram.Uniform("uCameraUp");
  uniformValues = {};  // new programs hold none of the values the old ones were given
  // What never changes from frame to frame is set once: a program keeps its uniforms' values.
  backdropProgram.Use();
  glUniform3fv(uniforms.backdropTop, 1, &kBackdropTop.x);
  glUniform3fv(uniforms.backdropBottom, 1, &kBackdropBottom.x);
  meshProgram.Use();
  glUniform3fv(uniforms.meshLightDirection, 1, &kLightDirection.x);
  glUseProgram(0);
  return true;
}

void Renderer::Impl::UploadMeshes(const std::vector<MeshLook>& source) {
  for (const MeshLook& mesh : source) {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.data.vertices.size() * sizeof(MeshVertex)),
                 mesh.data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, slot)));
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.data.indices.size() * sizeof(std::uint32_t)),
                 mesh.data.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.data.indices.size());
    glGenBuffers(1, &gpu.instances);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
    InstanceVec4s(3, 7, sizeof(MeshInstance), 0);
    meshes.push_back(gpu);
  }
  glBindVertexArray(0);
}

void Renderer::Impl::MakeQuadVaos() {
  glGenBuffers(1, &quad);
  glBindBuffer(GL_ARRAY_BUFFER, quad);
  glBufferData(GL_ARRAY_BUFFER, sizeof kQuadCorners, kQuadCorners, GL_STATIC_DRAW);

  glGenVertexArrays(1, &shadowVao);
  glBindVertexArray(shadowVao);
  glBindBuffer(GL_ARRAY_BUFFER, quad);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &shadowInstances);
  glBindBuffer(GL_ARRAY_BUFFER, shadowInstances);
  InstanceVec4s(1, 2, sizeof(ShadowInstance), 0);

  glGenVertexArrays(1, &billboardVao);
  glBindVertexArray(billboardVao);
  glBindBuffer(GL_ARRAY_BUFFER, quad);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &billboardInstances);
  glBindBuffer(GL_ARRAY_BUFFER, billboardInstances);
  const auto stride = static_cast<GLsizei>(sizeof(BillboardInstance));
  InstanceVec4s(1, 2, stride, 0);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BillboardInstance, shape)));
  glVertexAttribDivisor(3, 1);

  glGenVertexArrays(1, &trailVao);
  glBindVertexArray(trailVao);
  glGenBuffers(1, &trailVertices);
  glBindBuffer(GL_ARRAY_BUFFER, trailVertices);
  const auto trailStride = static_cast<GLsizei>(sizeof(TrailVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, trailStride,
                        reinterpret_cast<const void*>(offsetof(TrailVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, trailStride,
                        reinterpret_cast<const void*>(offsetof(TrailVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, trailStride,
                        reinterpret_cast<const void*>(offsetof(TrailVertex, across)));

  // The backdrop makes its triangle from gl_VertexID; WebGL 2 still wants a bound array.
  glGenVertexArrays(1, &backdropVao);
  glBindVertexArray(0);
}

void Renderer::Impl::Release() {
  if (!ready && meshes.empty() && quad == 0) return;
  for (GpuMesh& m : meshes) {
    GLuint buffers[] = {m.vertices, m.indices, m.instances};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &m.vao);
  }
  meshes.clear();
  uploadedShadows.clear();
  GLuint buffers[] = {quad, shadowInstances, billboardInstances, trailVertices};
  glDeleteBuffers(4, buffers);
  GLuint arrays[] = {shadowVao, billboardVao, trailVao, backdropVao};
  glDeleteVertexArrays(4, arrays);
  quad = shadowInstances = billboardInstances = trailVertices = 0;
  shadowVao = billboardVao = trailVao = backdropVao = 0;
  ready = false;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

void Renderer::StartPrograms() { impl_->StartPrograms(); }
Renderer::~Renderer() = default;

bool Renderer::Init(const engine::draw::Look& look, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  impl_->Release();
#ifndef __EMSCRIPTEN__
  // The browser build makes WebGL 2 contexts only, and fresh ones: there, asking (a wait for the
  // GPU process, behind the shaders already handed to it) would only tell what is known.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr) {
    *error = "GL: no current OpenGL ES context (glGetString(GL_VERSION) returned nothing)";
    return false;
  }
  if (!IsEs3(version)) {
    *error = std::string("GL: OpenGL ES 3.0 or WebGL 2 needed, the context is \"") + version + "\"";
    return false;
  }
  // Errors left by whoever used the context before are theirs, not a failure of this set-up.
  while (glGetError() != GL_NO_ERROR) {
  }
#endif
  impl_->builder = std::make_unique<FrameBuilder>(look);
  impl_->UploadMeshes(look.meshes);
  impl_->MakeQuadVaos();
  // The one wait of the set-up, after the uploads: the driver has compiled meanwhile.
  if (!impl_->FinishPrograms(error)) {
    impl_->Release();
    return false;
  }
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    *error = std::string("GL: setting up the 3D pass failed with ") + GlErrorName(e);
    impl_->Release();
    return false;
  }
  impl_->ready = true;
  return true;
}

void Renderer::Draw(engine::Scene& scene, int framebufferWidth, int framebufferHeight) {
  Impl& d = *impl_;
  d.stats.Reset();
  if (!d.ready) return;
  if (!d.depthChecked) {
    // Without depth the board draws in list order, pieces through each other: say so once.
    d.depthChecked = true;
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    if (depthBits == 0) {
      engine::Log::Warning(
          "GL: the framebuffer drawn into has no depth buffer; ask the context "
          "for one (24 bits), or the board's pieces show through each other");
    }
  }
  if (!d.timed) {
    d.builder->Build(scene, framebufferWidth, framebufferHeight, &d.frame);
    d.Submit(framebufferWidth, framebufferHeight);
    return;
  }
  const auto start = Clock::now();
  d.builder->Build(scene, framebufferWidth, framebufferHeight, &d.frame);
  const auto built = Clock::now();
  d.Submit(framebufferWidth, framebufferHeight);
  d.stats.cpuMilliseconds = Milliseconds(start, built);
  d.stats.submitMilliseconds = Milliseconds(built, Clock::now());
}

void Renderer::SetTimed(bool timed) { impl_->timed = timed; }

void Renderer::Impl::Submit(int width, int height) {
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  seeThrough = false;
  blendSource = 0;
  backdropProgram.Use();
  glBindVertexArray(backdropVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats.drawCalls += 1;
  stats.triangles += 1;
  if (frame.view.hasCamera) {
    DrawMeshes();
    DrawShadows();
    DrawTrails();
    DrawBillboards();
  }
  // Leave the state the interface pass expects to set for itself: no depth, no culling (the
  // meshes turn it off behind them), no blending.
  glBindVertexArray(0);
  if (frame.view.hasCamera) glDisable(GL_DEPTH_TEST);
  if (seeThrough) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

// Shadows, trails and billboards blend over what is drawn and write no depth; they come one after
// the other, so the state is set once and the blend function only when it changes.
void Renderer::Impl::SeeThrough(GLenum source) {
  if (!seeThrough) {
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    seeThrough = true;
  }
  if (blendSource != source) {
    glBlendFunc(source, GL_ONE_MINUS_SRC_ALPHA);
    blendSource = source;
  }
}

void Renderer::Impl::DrawMeshes() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see MeshData.h
  meshProgram.Use();
  if (Changed(uniformValues.meshViewProjection, frame.view.viewProjection)) {
    glUniformMatrix4fv(uniforms.meshViewProjection, 1, GL_FALSE, &frame.view.viewProjection[0][0]);
  }
  if (Changed(uniformValues.meshViewDirection, frame.view.towardsCamera)) {
    glUniform3fv(uniforms.meshViewDirection, 1, &frame.view.towardsCamera.x);
  }
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const auto& instances = frame.meshes[i];
    if (instances.empty()) continue;
    GpuMesh& m = meshes[i];
    glBindVertexArray(m.vao);
    UploadIfChanged(m.instances, instances, m.uploaded);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    stats.drawCalls += 1;
    stats.triangles +=
        static_cast<std::int64_t>(m.indexCount / 3) * static_cast<std::int64_t>(instances.size());
  }
  glDisable(GL_CULL_FACE);
}

void Renderer::Impl::DrawShadows() {
  if (frame.shadows.empty()) return;
  SeeThrough(GL_SRC_ALPHA);
  shadowProgram.Use();
  if (Changed(uniformValues.shadowViewProjection, frame.view.viewProjection)) {
    glUniformMatrix4fv(uniforms.shadowViewProjection, 1, GL_FALSE,
                       &frame.view.viewProjection[0][0]);
  }
  glBindVertexArray(shadowVao);
  UploadIfChanged(shadowInstances, frame.shadows, uploadedShadows);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(frame.shadows.size()));
  stats.drawCalls += 1;
  stats.triangles += 2 * static_cast<std::int64_t>(frame.shadows.size());
}

void Renderer::Impl::DrawTrails() {
  if (frame.trails.empty()) return;
  SeeThrough(GL_ONE);
  trailProgram.Use();
  if (Changed(uniformValues.trailViewProjection, frame.view.viewProjection)) {
    glUniformMatrix4fv(uniforms.trailViewProjection, 1, GL_FALSE, &frame.view.viewProjection[0][0]);
  }
  glBindVertexArray(trailVao);
  glBindBuffer(GL_ARRAY_BUFFER, trailVertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.trails.size() * sizeof(TrailVertex)),
               frame.trails.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.trails.size()));
  stats.drawCalls += 1;
  stats.triangles += static_cast<std::int64_t>(frame.trails.size() / 3);
}

void Renderer::Impl::DrawBillboards() {
  if (frame.billboards.empty()) return;
  SeeThrough(GL_ONE);
  billboardProgram.Use();
  if (Changed(uniformValues.billboardViewProjection, frame.view.viewProjection)) {
    glUniformMatrix4fv(uniforms.billboardViewProjection, 1, GL_FALSE,
                       &frame.view.viewProjection[0][0]);
  }
  if (Changed(uniformValues.billboardCameraRight, frame.view.right)) {
    glUniform3fv(uniforms.billboardCameraRight, 1, &frame.view.right.x);
  }
  if (Changed(uniformValues.billboardCameraUp, frame.view.up)) {
    glUniform3fv(uniforms.billboardCameraUp, 1, &frame.view.up.x);
  }
  glBindVertexArray(billboardVao);
  glBindBuffer(GL_ARRAY_BUFFER, billboardInstances);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(frame.billboards.size() * sizeof(BillboardInstance)),
               frame.billboards.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(frame.billboards.size()));
  stats.drawCalls += 1;
  stats.triangles += 2 * static_cast<std::int64_t>(frame.billboards.size());
}

const FrameStats& Renderer::stats() const { return impl_->stats; }

}  // namespace platform::gl
