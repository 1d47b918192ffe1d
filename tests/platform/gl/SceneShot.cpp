/*
 * Draws a running game's scene into an offscreen framebuffer and answers questions about the
 * colours that came out. Init comes first, because drawing needs the context, the renderer and the
 * game fixture it makes. Each draw replaces the stored pixels and figures, and sampling and saving
 * read only that stored picture, so a change to the scene shows after the next draw. Screen points
 * count y from the bottom, while the stored rows run from the top.
 */
#include "tests/platform/gl/SceneShot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/render/Camera.h"
#include "game/look/GameLook.h"
#include "game/look/GamePictures.h"

namespace gl_testing {

bool SceneShot::Init(testing_support::GameSetup setup, std::string* error) {
  if (!context_.Init(kWidth, kHeight, 4, error)) return false;
  if (!renderer_.Init(game::look::GameLook(), error)) return false;
  // Overrides the caller's size, so the camera's screen points match the picture's pixels.
  setup.screenWidth = kWidth;
  setup.screenHeight = kHeight;
  fixture_ = std::make_unique<testing_support::GameFixture>(setup);
  return true;
}

void SceneShot::Draw(platform::gl::UiRenderer* ui) {
  context_.Bind();
  renderer_.Draw(fixture_->scene(), kWidth, kHeight);
  stats_ = renderer_.stats();
  // Runs after the board, so the interface lands on top, and is handed the board's figures to
  // continue.
  if (ui != nullptr) ui->Draw(fixture_->scene(), kWidth, kHeight, stats_);
  pixels_ = context_.ReadPixels();
}

void SceneShot::DrawWith(platform::gl::Renderer& board, platform::gl::UiRenderer* ui) {
  context_.Bind();
  board.Draw(fixture_->scene(), kWidth, kHeight);
  stats_ = board.stats();
  if (ui != nullptr) ui->Draw(fixture_->scene(), kWidth, kHeight, stats_);
  pixels_ = context_.ReadPixels();
}

Rgb ToRgb(const glm::vec4& color) {
  auto channel = [](float v) {
    // Clamps before rounding: 0.5 gives 128 and 1.2 gives 255.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(color.x), channel(color.y), channel(color.z)};
}

float Distance(Rgb a, Rgb b) {
  const float dr = static_cast<float>(a.r - b.r), dg = static_cast<float>(a.g - b.g),
              db = static_cast<float>(a.b - b.b);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

int Spread(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

std::ostream& operator<<(std::ostream& out, Rgb c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb SceneShot::At(glm::vec2 screen) const {
  const int cx = static_cast<int>(screen.x);
  const int cy = kHeight - 1 - static_cast<int>(screen.y);
  // Keeps one pixel clear of each edge, so the 3 x 3 block below stays inside the picture. A
  // result of -1 cannot be mistaken for a colour.
  if (pixels_.empty() || cx < 1 || cy < 1 || cx >= kWidth - 1 || cy >= kHeight - 1) {
    return {-1, -1, -1};
  }
  int sum[3] = {0, 0, 0};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const std::size_t i = (static_cast<std::size_t>(cy + dy) * kWidth + (cx + dx)) * 4;
      for (int c = 0; c < 3; ++c) sum[c] += pixels_[i + static_cast<std::size_t>(c)];
    }
  }
  return {sum[0] / 9, sum[1] / 9, sum[2] / 9};
}

Rgb SceneShot::Brightest(glm::vec2 screen, int radius) const {
  // Sums to -3, so even a black pixel replaces it.
  Rgb best{-1, -1, -1};
  const int cx = static_cast<int>(screen.x);
  const int cy = kHeight - 1 - static_cast<int>(screen.y);
  // The window is cut at the picture's edges; radius 2 covers at most 25 pixels.
  for (int y = std::max(0, cy - radius); y <= std::min(kHeight - 1, cy + radius); ++y) {
    for (int x = std::max(0, cx - radius); x <= std::min(kWidth - 1, cx + radius); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
      if (pixels_.size() < i + 4) return best;
      const Rgb c{pixels_[i], pixels_[i + 1], pixels_[i + 2]};
      if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
    }
  }
  return best;
}

glm::vec2 SceneShot::ScreenOf(const glm::vec3& world) const {
  engine::Camera* camera = engine::Camera::main();
  // Without a camera the answer is (-1, -1), which At turns into row 640 and rejects.
  return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(-1.0f);
}

std::string SceneShot::Save(const std::string& name) const {
  const std::filesystem::path dir = TF_GL_SHOTS_DIR;
  std::filesystem::create_directories(dir);
  const std::string path = (dir / (name + ".png")).string();
  platform::gl::WritePng(path, kWidth, kHeight, pixels_);
  return path;
}

}  // namespace gl_testing
