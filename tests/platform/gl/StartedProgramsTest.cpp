// Passes whose shaders were handed to the driver before the scene was built, and waited for only
// in Init, draw what passes set up in one go draw, to the pixel; and what fails in their set-up is
// still said by Init.

#include <gtest/gtest.h>

#include <string>

#include "game/look/GameLook.h"
#include "game/look/GamePictures.h"
#include "tests/platform/gl/SceneShot.h"

namespace {

using gl_testing::SceneShot;

TEST(StartedProgramsTest, PassesStartedBeforeTheSceneDrawItsFirstFrameAsPassesSetUpInOneGo) {
  SceneShot shot;
  testing_support::GameSetup setup;
  setup.startLevel = 1;
  std::string error;
  ASSERT_TRUE(shot.Init(setup, &error)) << error;
  platform::gl::Renderer early;
  platform::gl::UiRenderer earlyUi;
  early.StartPrograms();
  earlyUi.StartProgram();
  shot.fixture().Start();
  ASSERT_TRUE(shot.fixture().Settle());
  ASSERT_TRUE(early.Init(game::look::GameLook(), &error)) << error;
  ASSERT_TRUE(earlyUi.Init(platform::gl::UiRenderer::DefaultAtlasPath(), game::look::GamePictures(),
                           &error))
      << error;

  platform::gl::UiRenderer ui;
  ASSERT_TRUE(
      ui.Init(platform::gl::UiRenderer::DefaultAtlasPath(), game::look::GamePictures(), &error))
      << error;
  shot.Draw(&ui);
  const std::vector<std::uint8_t> inOneGo = shot.pixels();
  shot.DrawWith(early, &earlyUi);
  EXPECT_GT(shot.stats().drawCalls, 2);
  EXPECT_TRUE(shot.pixels() == inOneGo) << "pictures in " << shot.Save("started-early") << " and "
                                        << (shot.Draw(&ui), shot.Save("set-up-in-one-go"));
}

TEST(StartedProgramsTest, AnInterfaceStartedEarlyWithoutItsAtlasSaysSoAndDrawsNothing) {
  SceneShot shot;
  testing_support::GameSetup setup;
  std::string error;
  ASSERT_TRUE(shot.Init(setup, &error)) << error;
  platform::gl::UiRenderer ui;
  ui.StartProgram();
  EXPECT_FALSE(ui.Init("no/such/glyphs.atlas", game::look::GamePictures(), &error));
  EXPECT_NE(error.find("no/such/glyphs.atlas"), std::string::npos) << error;
  shot.fixture().Start();
  ASSERT_TRUE(shot.fixture().Settle());
  shot.Draw();
  const int boardOnly = shot.stats().drawCalls;
  shot.Draw(&ui);
  EXPECT_EQ(shot.stats().drawCalls, boardOnly);
}

}  // namespace
