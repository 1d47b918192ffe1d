// What a frame costs the GPU side in calls: pieces of one kind are drawn together, so the largest
// bundled board with plates in flight and effects playing stays within the phone budget of 30
// draw calls, and the count does not grow with the number of pieces.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/Plate.h"
#include "game/look/GamePictures.h"
#include "tests/platform/gl/SceneShot.h"
#include "tests/support/FormerLevels.h"

namespace {

using gl_testing::SceneShot;

class FrameCostTest : public testing::Test {
 protected:
  void OpenLevel(int level) {
    std::string error;
    testing_support::GameSetup setup;
    setup.levels = testing_support::FormerBundledLevels();  // its level 12 has the stacks tapped
    setup.startLevel = level;
    ASSERT_TRUE(shot_.Init(setup, &error)) << error;
    shot_.fixture().Start();
    ASSERT_TRUE(shot_.fixture().Settle());
  }
  SceneShot shot_;
};

TEST_F(FrameCostTest, LevelTwelveMidFlightWithEffectsNeedsAtMostThirtyDrawCalls) {
  OpenLevel(12);
  shot_.Draw();
  const int resting = shot_.renderer().stats().drawCalls;
  // Three stacks played in a row: plates of several stacks in the air at once, their trails,
  // and the smoke of the first ones landing in the docks.
  for (int index : {40, 44, 60}) {
    ASSERT_TRUE(shot_.fixture().Tap(index));
    shot_.fixture().Advance(0.2);
  }
  shot_.Draw();
  shot_.Save("level12-busy");
  const auto& stats = shot_.renderer().stats();
  EXPECT_LE(stats.drawCalls, 30);
  EXPECT_GE(stats.drawCalls, resting) << "a busier frame cannot need fewer calls";
  EXPECT_GT(stats.triangles, 20000) << "level 12 has about two hundred plates";
}

TEST_F(FrameCostTest, LevelTwelveMidFlightWithTheInterfaceOnTopStaysWithinThirtyDrawCalls) {
  OpenLevel(12);
  platform::gl::UiRenderer ui;
  std::string error;
  ASSERT_TRUE(
      ui.Init(platform::gl::UiRenderer::DefaultAtlasPath(), game::look::GamePictures(), &error))
      << error;
  for (int index : {40, 44, 60}) {
    ASSERT_TRUE(shot_.fixture().Tap(index));
    shot_.fixture().Advance(0.2);
  }
  shot_.Draw(&ui);
  shot_.Save("level12-busy-with-interface");
  EXPECT_GT(shot_.stats().drawCalls, shot_.renderer().stats().drawCalls) << "no interface drawn";
  EXPECT_LE(shot_.stats().drawCalls, 30);
}

// One game at a time: each board is drawn by its own context, renderer and game.
struct BoardCost {
  int drawCalls;
  std::int64_t triangles;
};
BoardCost CostOfLevel(int level) {
  SceneShot shot;
  std::string error;
  testing_support::GameSetup setup;
  setup.startLevel = level;
  EXPECT_TRUE(shot.Init(setup, &error)) << error;
  shot.fixture().Start();
  EXPECT_TRUE(shot.fixture().Settle());
  shot.Draw();
  return {shot.renderer().stats().drawCalls, shot.renderer().stats().triangles};
}

TEST(FrameCostScaleTest, DrawCallsStayFlatFromTheSmallestToTheLargestBoard) {
  const BoardCost small = CostOfLevel(1);
  const BoardCost large = CostOfLevel(12);
  EXPECT_LE(large.drawCalls, small.drawCalls + 1);
  // Seventeen trays and two hundred plates against one tray and twelve, docks in both.
  EXPECT_GT(large.triangles, 5 * small.triangles);
}

TEST_F(FrameCostTest, DrawingReadsMaterialsWithoutMakingCopies) {
  OpenLevel(12);
  ASSERT_TRUE(shot_.fixture().Tap(40));
  shot_.fixture().Advance(0.1);
  engine::Material::ResetCopyCount();
  for (int frame = 0; frame < 3; ++frame) {
    shot_.fixture().Frame();
    shot_.Draw();
  }
  // The game itself copies nothing in a frame of flight either; any copy here is the renderer's.
  EXPECT_EQ(engine::Material::CopyCount(), 0);
}

TEST_F(FrameCostTest, AMeshNameWithoutAMeshIsWarnedOnceAndDrawsNothing) {
  OpenLevel(1);
  shot_.Draw();
  const int before = shot_.renderer().stats().drawCalls;
  engine::Scene& scene = shot_.fixture().scene();
  for (int i = 0; i < 3; ++i) {
    auto* o = scene.CreateGameObject("Stray");
    o->AddComponent<engine::MeshRenderer>()->mesh = "no_such_mesh";
  }
  shot_.Draw();
  shot_.Draw();
  EXPECT_EQ(shot_.renderer().stats().drawCalls, before);
  int warnings = 0;
  for (const auto& line : shot_.fixture().log().lines()) {
    if (line.text.find("no_such_mesh") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
}

}  // namespace
