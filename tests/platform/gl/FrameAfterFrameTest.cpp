// A frame drawn after others shows the scene as it stands now, to the pixel what passes drawing
// it as their very first frame show: the passes keep what they handed the driver from one frame to
// the next and must hand it again whatever changed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/look/GameLook.h"
#include "game/look/GamePictures.h"
#include "tests/platform/gl/SceneShot.h"
#include "tests/support/FormerLevels.h"

namespace {

using gl_testing::SceneShot;

class FrameAfterFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    testing_support::GameSetup setup;
    setup.levels = testing_support::FormerBundledLevels();  // its level 12 has the stacks tapped
    setup.startLevel = 12;
    ASSERT_TRUE(shot_.Init(setup, &error)) << error;
    ASSERT_TRUE(
        ui_.Init(platform::gl::UiRenderer::DefaultAtlasPath(), game::look::GamePictures(), &error))
        << error;
    shot_.fixture().Start();
    ASSERT_TRUE(shot_.fixture().Settle());
  }

  // The scene as it stands drawn by passes that have drawn nothing before.
  std::vector<std::uint8_t> FirstFrameOfFreshPasses() {
    platform::gl::Renderer board;
    platform::gl::UiRenderer ui;
    std::string error;
    EXPECT_TRUE(board.Init(game::look::GameLook(), &error)) << error;
    EXPECT_TRUE(
        ui.Init(platform::gl::UiRenderer::DefaultAtlasPath(), game::look::GamePictures(), &error))
        << error;
    shot_.DrawWith(board, &ui);
    return shot_.pixels();
  }

  SceneShot shot_;
  platform::gl::UiRenderer ui_;
};

TEST_F(FrameAfterFrameTest, PlatesInFlightAreDrawnWhereTheyAreNowOverAStillBoard) {
  shot_.Draw(&ui_);
  const std::vector<std::uint8_t> atRest = shot_.pixels();
  ASSERT_TRUE(shot_.fixture().Tap(40));
  for (int frame = 0; frame < 4; ++frame) {
    shot_.fixture().Advance(0.05);
    shot_.Draw(&ui_);
  }
  const std::vector<std::uint8_t> inFlight = shot_.pixels();
  EXPECT_NE(inFlight, atRest) << "nothing moved: the test shows nothing";
  EXPECT_TRUE(inFlight == FirstFrameOfFreshPasses())
      << "a frame after others differs from the same scene drawn first";
}

TEST_F(FrameAfterFrameTest, AnInterfaceTextChangedBetweenFramesIsDrawnAsItNowReads) {
  shot_.Draw(&ui_);
  const std::vector<std::uint8_t> before = shot_.pixels();
  engine::Text* text = nullptr;
  for (engine::Graphic* g : shot_.fixture().scene().GetSystem<engine::UISystem>().graphics()) {
    auto* t = dynamic_cast<engine::Text*>(g);
    if (t != nullptr && t->isActiveAndEnabled() && !t->text.empty() && t->color.w > 0.5f) {
      text = t;
      break;
    }
  }
  ASSERT_NE(text, nullptr) << "no text shown on level 12";
  // The same glyphs in another colour first (the same number of vertices, other bytes), then
  // other words.
  const std::function<void()> changes[] = {
      [&] { text->color = engine::Color(0.9f, 0.1f, 0.2f, 1.0f); }, [&] { text->text += " 88"; }};
  for (const auto& change : changes) {
    change();
    shot_.Draw(&ui_);
    const std::vector<std::uint8_t> drawn = shot_.pixels();
    EXPECT_NE(drawn, before);
    EXPECT_TRUE(drawn == FirstFrameOfFreshPasses());
  }
}

}  // namespace
