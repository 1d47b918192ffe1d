/*
 * Renders the game fixture's scene offscreen and keeps the last picture for colour checks: Init
 * once, then Draw, then At or Save, which read only what Draw stored.
 */
#include "tests/gl/SceneShot.h"

#include <algorithm>
#include <filesystem>

#include "engine/render/Camera.h"

namespace gl_testing {

bool SceneShot::Init(testing_support::GameSetup setup, std::string* error) {
  if (!context_.Init(kWidth, kHeight, 4, error)) return false;
  if (!renderer_.Init(error)) return false;
  // Overrides the caller's size so that screen points and picture pixels match one to one.
  setup.screenWidth = kWidth;
  setup.screenHeight = kHeight;
  fixture_ = std::make_unique<testing_support::GameFixture>(setup);
  return true;
}

void SceneShot::Draw() {
  context_.Bind();
  renderer_.Draw(fixture_->scene(), kWidth, kHeight);
  pixels_ = context_.ReadPixels();
}

Rgb SceneShot::At(glm::vec2 screen) const {
  const int x = std::clamp(static_cast<int>(screen.x), 0, kWidth - 1);
  // Screen y grows upward while rows are stored from the top: y 0 reads row kHeight - 1.
  const int y = std::clamp(kHeight - 1 - static_cast<int>(screen.y), 0, kHeight - 1);
  const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
  // Before the first Draw there are no pixels; -1 can't be mistaken for a colour.
  if (pixels_.size() < i + 4) return {-1, -1, -1};
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

glm::vec2 SceneShot::ScreenOf(const glm::vec3& world) const {
  engine::Camera* camera = engine::Camera::main();
  // Without a main camera the result is (-1, -1), which At clamps to the bottom-left pixel.
  return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(-1.0f);
}

std::string SceneShot::Save(const std::string& name) const {
  const std::filesystem::path dir = std::filesystem::current_path() / "gl-shots";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / (name + ".png")).string();
  platform::gl::WritePng(path, kWidth, kHeight, pixels_);
  return path;
}

}  // namespace gl_testing
