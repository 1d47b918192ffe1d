#pragma once
// The real game scene drawn offscreen: a level built through the headless game, drawn by the
// renderer into an EGL framebuffer of the screen's size, read back as RGBA. Pictures are written
// as PNG under the build folder so a person can look at them.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/Renderer.h"
#include "platform/gl/native/OffscreenContext.h"
#include "platform/gl/ui/UiRenderer.h"
#include "tests/support/GameFixture.h"

namespace gl_testing {

struct Rgb {
  int r, g, b;
};
// 0-255 channels of an engine colour (alpha ignored).
Rgb ToRgb(const glm::vec4& color);
// Euclidean distance in 0-255 RGB.
float Distance(Rgb a, Rgb b);
// How far from gray: the largest channel minus the smallest.
int Spread(Rgb c);
std::ostream& operator<<(std::ostream& out, Rgb c);

class SceneShot {
 public:
  // A phone-shaped picture small enough to draw quickly in software.
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;

  // False with *error when no offscreen GL context or no renderer could be made.
  bool Init(testing_support::GameSetup setup, std::string* error);

  testing_support::GameFixture& fixture() { return *fixture_; }
  platform::gl::Renderer& renderer() { return renderer_; }

  // Draws one frame of the scene as it stands and reads it back: the 3D pass, then the interface
  // pass when one is given (it must have been set up on this shot's context).
  void Draw(platform::gl::UiRenderer* ui = nullptr);
  // The same with another 3D pass set up on this shot's context (another look, say).
  void DrawWith(platform::gl::Renderer& board, platform::gl::UiRenderer* ui = nullptr);
  // The last frame's pixels, RGBA, top row first.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Both passes' figures for the last Draw.
  const platform::gl::FrameStats& stats() const { return stats_; }
  // The pixel at screen point `screen` (origin bottom left, as the engine's Screen counts),
  // averaged over its 3 x 3 neighbourhood so a single edge pixel does not decide.
  Rgb At(glm::vec2 screen) const;
  // The brightest single pixel within `radius` pixels of a screen point: for thin strokes.
  Rgb Brightest(glm::vec2 screen, int radius) const;
  // The pixel at the engine camera's image of a world point.
  Rgb AtWorld(const glm::vec3& world) const { return At(ScreenOf(world)); }
  // The engine camera's screen point of a world position.
  glm::vec2 ScreenOf(const glm::vec3& world) const;
  // Writes the last frame to <build folder>/gl-shots/<name>.png and answers the path.
  std::string Save(const std::string& name) const;

 private:
  platform::gl::OffscreenContext context_;  // outlives the renderer: declared first
  platform::gl::Renderer renderer_;
  std::unique_ptr<testing_support::GameFixture> fixture_;
  std::vector<std::uint8_t> pixels_;
  platform::gl::FrameStats stats_;
};

}  // namespace gl_testing
