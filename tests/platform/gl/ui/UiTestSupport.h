#pragma once
// The real scene drawn offscreen, both passes, and helpers to look at the picture: for the
// interface pass's tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Rect.h"
#include "engine/render/Screen.h"
#include "game/look/GameLook.h"
#include "game/look/GamePictures.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/native/OffscreenContext.h"
#include "platform/gl/ui/UiRenderer.h"
#include "tests/support/GameFixture.h"

namespace ui_test {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// A frame of the screen the fixture pretends to be, read back top row first.
class Picture {
 public:
  Picture() = default;
  Picture(std::vector<std::uint8_t> rgba, int width, int height)
      : rgba_(std::move(rgba)), width_(width), height_(height) {}

  // The pixel at screen point (x, y), origin bottom left like the engine's Screen.
  Rgba At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
  }
  // Pixels within `area` (screen pixels) for which `test` holds.
  template <class Test>
  int Count(const engine::Rect& area, Test test) const {
    int n = 0;
    for (int y = std::max(0, int(area.yMin())); y < std::min(height_, int(area.yMax())); ++y) {
      for (int x = std::max(0, int(area.xMin())); x < std::min(width_, int(area.xMax())); ++x) {
        if (test(At(x, y))) ++n;
      }
    }
    return n;
  }
  // Writes the picture when TRAYFALL_SCREENSHOT_DIR names a folder, for a person to look at.
  void Keep(const std::string& name) const {
    const char* dir = std::getenv("TRAYFALL_SCREENSHOT_DIR");
    if (dir && *dir)
      platform::gl::WritePng(std::string(dir) + "/" + name + ".png", width_, height_, rgba_);
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  std::vector<std::uint8_t> rgba_;
  int width_ = 0, height_ = 0;
};

// Both passes on an offscreen context of the fixture's screen size.
class Frames {
 public:
  bool Init(int width, int height, std::string* error) {
    if (!context_.Init(width, height, 4, error)) return false;
    if (!renderer_.Init(game::look::GameLook(), error)) return false;
    return ui_.Init(platform::gl::UiRenderer::DefaultAtlasPath(), game::look::GamePictures(),
                    error);
  }
  Picture Draw(engine::Scene& scene) {
    stats_.Reset();
    context_.Bind();
    renderer_.Draw(scene, context_.width(), context_.height());
    stats_ += renderer_.stats();
    ui_.Draw(scene, context_.width(), context_.height(), stats_);
    return Picture(context_.ReadPixels(), context_.width(), context_.height());
  }
  platform::gl::UiRenderer& ui() { return ui_; }
  const platform::gl::FrameStats& stats() const { return stats_; }

 private:
  platform::gl::OffscreenContext context_;
  platform::gl::Renderer renderer_;
  platform::gl::UiRenderer ui_;
  platform::gl::FrameStats stats_;
};

}  // namespace ui_test
