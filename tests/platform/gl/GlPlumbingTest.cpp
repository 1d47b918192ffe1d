// The GL plumbing on the offscreen context: a context with no display, programs that report the
// driver's message, textures that keep the image's row order, and a renderer that clears the
// whole framebuffer it is given.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/look/GameLook.h"
#include "game/look/GamePictures.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlTexture.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/native/OffscreenContext.h"

namespace {

using platform::gl::GlProgram;
using platform::gl::GlTexture;
using platform::gl::OffscreenContext;

// Positions pass straight through as clip coordinates and vUv is derived from them, so corner (-1,
// -1) gets (0, 0) and corner (1, 1) gets (1, 1). The text starts right after the opening
// parenthesis because GLSL ES 3.00 wants #version on the very first line.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() { vUv = aPos * 0.5 + 0.5; gl_Position = vec4(aPos, 0.0, 1.0); })";

// The flip of y makes the top of the framebuffer, where vUv.y is 1, sample texture coordinate 0,
// which is the first row uploaded.
constexpr const char* kTextured = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 outColor;
void main() { outColor = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)); })";

class GlPlumbingTest : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test issues GL calls without a
  // context. Width and height differ, so mixing them up would show.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(context_.Init(64, 48, 4, &error)) << error;
  }

  // Pixel (x, y) of the read-back picture, y counted from the top.
  static std::vector<int> At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    // For (63, 47) at width 64 this is (47 * 64 + 63) * 4 = 12284, the last pixel of a 12288-byte
    // picture. The caller keeps x and y in range.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }

  // As a fixture member it outlives the programs, textures and renderers that the test bodies hold
  // as locals.
  OffscreenContext context_;
};

TEST_F(GlPlumbingTest, OffscreenContextIsOpenGlEs3WithTheAskedSizeAndReadsBackItsClearColor) {
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const auto pixels = context_.ReadPixels();
  ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
  EXPECT_EQ(At(pixels, 64, 0, 0), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(At(pixels, 64, 63, 47), (std::vector<int>{255, 0, 0, 255}));
}

// One program that must fail to build. The name also becomes the suffix of the test's name, so it
// has to be unique and made of letters and digits.
struct BadShaderCase {
  const char* name;
  const char* vertex;
  const char* fragment;
  const char* expected;  // part of the message
  // GoogleTest prints the case by its name, not its bytes.
  friend void PrintTo(const BadShaderCase& c, std::ostream* os) { *os << c.name; }
};

// Takes only the parameter interface beside the fixture, since TestWithParam would bring in a
// second testing::Test base.
class GlProgramFailureTest : public GlPlumbingTest,
                             public testing::WithParamInterface<BadShaderCase> {};

TEST_P(GlProgramFailureTest, NamesTheProgramTheStageAndKeepsTheDriverLog) {
  GlProgram program;
  std::string error;
  EXPECT_FALSE(program.Build("probe", GetParam().vertex, GetParam().fragment, &error));
  // Id 0 is GL's "no program": a failed build leaves no handle behind.
  EXPECT_EQ(program.id(), 0u);
  EXPECT_NE(error.find("probe"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
  // The driver's own words follow the colon.
  EXPECT_GT(error.size(), error.find(':') + 8) << error;
}

// The first two cases break one stage and pair it with a valid one, so the message must blame the
// right stage. In the third both stages compile, and only linking can notice that vUv leaves as
// vec2 and arrives as vec3.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlProgramFailureTest,
    testing::Values(
        BadShaderCase{"VertexSyntax", "#version 300 es\nvoid main() { gl_Position = vec4(; }",
                      kTextured, "vertex shader does not compile"},
        BadShaderCase{"FragmentUndeclared", kVertex,
                      "#version 300 es\nprecision mediump float;\nout vec4 c;\n"
                      "void main() { c = undeclaredThing; }",
                      "fragment shader does not compile"},
        BadShaderCase{"VaryingTypeMismatch", kVertex,
                      "#version 300 es\nprecision mediump float;\nin vec3 vUv;\nout vec4 c;\n"
                      "void main() { c = vec4(vUv, 1.0); }",
                      "does not link"}),
    [](const testing::TestParamInfo<BadShaderCase>& info) { return info.param.name; });

TEST_F(GlPlumbingTest, ProgramsBuiltTogetherNameTheFirstThatFailsAndKeepNone) {
  const char* broken =
      "#version 300 es\nprecision mediump float;\nout vec4 c;\n"
      "void main() { c = undeclaredThing; }";
  GlProgram first, second, third;
  std::string error;
  // Two of the three are broken, so the test can tell that the earlier one in the list is reported
  // and the later one is not mentioned.
  EXPECT_FALSE(platform::gl::BuildPrograms({{&first, "first", kVertex, kTextured},
                                            {&second, "second", kVertex, broken},
                                            {&third, "third", kVertex, broken}},
                                           &error));
  EXPECT_NE(error.find("second fragment shader does not compile"), std::string::npos) << error;
  EXPECT_EQ(error.find("third"), std::string::npos) << error;
  // Ids are unsigned, so a sum of 0 means that even the first program, whose own shaders are
  // valid, was not kept.
  EXPECT_EQ(first.id() + second.id() + third.id(), 0u);

  error.clear();
  // The same objects are built again on purpose: a failed batch must leave them usable.
  ASSERT_TRUE(platform::gl::BuildPrograms(
      {{&first, "first", kVertex, kTextured}, {&second, "second", kVertex, kTextured}}, &error))
      << error;
  EXPECT_NE(first.id(), 0u);
  EXPECT_NE(second.id(), 0u);
  EXPECT_NE(first.id(), second.id());
  EXPECT_TRUE(error.empty()) << error;
}

TEST_F(GlPlumbingTest, TextureShowsTheImageTopRowAtTheTop) {
  GlProgram program;
  std::string error;
  ASSERT_TRUE(program.Build("textured", kVertex, kTextured, &error)) << error;
  // Two rows: red on top, blue below.
  const std::uint8_t image[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  GlTexture texture;
  // Without linear filtering the two rows do not blend, so the exact colours can be compared
  // below.
  ASSERT_TRUE(texture.Upload(2, 2, image, {.linear = false}));
  // Triangle-strip order: bottom left, bottom right, top left, top right, covering the whole
  // viewport.
  const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  GLuint vbo = 0, vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  program.Use();
  texture.Bind(0);
  // The sampler takes the texture unit, not the texture's id, and glUniform1i writes to the
  // program in use, so Use() has to come first.
  glUniform1i(program.Uniform("uTexture"), 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  const auto pixels = context_.ReadPixels();
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  // The centre of row 2 lies at 2.5 / 48, about 0.05 from the top, inside the red half; row 45
  // lies at about 0.95, inside the blue one.
  EXPECT_EQ(At(pixels, 64, 32, 2), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(At(pixels, 64, 32, 45), (std::vector<int>{0, 0, 255, 255}));
}

TEST_F(GlPlumbingTest, TextureRefusesAnEmptyImage) {
  GlTexture texture;
  const std::uint8_t pixel[] = {1, 2, 3, 4};
  // Each call has one thing wrong, a zero width or a null image, so either alone must be enough to
  // refuse.
  EXPECT_FALSE(texture.Upload(0, 4, pixel, {}));
  EXPECT_FALSE(texture.Upload(4, 4, nullptr, {}));
  EXPECT_EQ(texture.id(), 0u);
}

}  // namespace

namespace {

TEST_F(GlPlumbingTest, RendererWithoutACameraFillsTheWholeFramebufferWithTheBackground) {
  platform::gl::Renderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(game::look::GameLook(), &error)) << error;
  // Transparent black marks what the renderer does not cover.
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  engine::Scene scene;
  renderer.Draw(scene, 64, 48);
  const auto pixels = context_.ReadPixels();
  int uncovered = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    // Background pixels must be opaque with channels adding up to at least 60: (20, 20, 20)
    // passes, (10, 20, 20) counts as uncovered.
    if (pixels[i + 3] != 255 || pixels[i] + pixels[i + 1] + pixels[i + 2] < 60) ++uncovered;
  }
  EXPECT_EQ(uncovered, 0) << "pixels left black or transparent";
  // The scene is empty, so the single call is the background.
  EXPECT_EQ(renderer.stats().drawCalls, 1);
}

}  // namespace

namespace {

TEST_F(GlPlumbingTest, ARendererDrawingIntoAFramebufferWithoutDepthSaysSoOnce) {
  platform::gl::Renderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(game::look::GameLook(), &error)) << error;
  // A framebuffer with only a colour attachment is complete for GL, so the missing depth has to be
  // noticed by the renderer itself.
  GLuint fbo = 0, color = 0;
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 48);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  // Created after Init, so it holds only what the two draws log.
  engine::RecordingLogSink log;
  engine::Scene scene;
  renderer.Draw(scene, 64, 48);
  // The second draw meets the same framebuffer and must not repeat the warning.
  renderer.Draw(scene, 64, 48);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &color);
  EXPECT_EQ(log.Of(engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no depth buffer"));
}

TEST_F(GlPlumbingTest, ARendererDrawingIntoTheOffscreenFramebufferWarnsOfNothing) {
  platform::gl::Renderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(game::look::GameLook(), &error)) << error;
  engine::RecordingLogSink log;
  engine::Scene scene;
  // The counterpart of the test above: the context's own framebuffer is made the target before
  // drawing.
  context_.Bind();
  renderer.Draw(scene, 64, 48);
  EXPECT_TRUE(log.Of(engine::LogLevel::Warning).empty());
}

}  // namespace

namespace {

TEST_F(GlPlumbingTest, AnErrorLeftInTheContextByEarlierCallsDoesNotFailInit) {
  glBindBuffer(0x1234, 0);  // not a buffer target: GL_INVALID_ENUM stays set until read
  platform::gl::Renderer renderer;
  std::string error;
  // An Init that read glGetError without first emptying it would take the old error for its own
  // failure.
  EXPECT_TRUE(renderer.Init(game::look::GameLook(), &error)) << error;
}

}  // namespace
