// Every bundled level drawn once as it opens: every mesh and picture the scene names exists (no
// "GL:" warning), the frame stays within the draw-call budget, and each level's picture is kept in
// gl-shots/ for a person to look through.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/platform/gl/SceneShot.h"

namespace {

class BundledLevelsPictureTest : public testing::TestWithParam<int> {};

TEST_P(BundledLevelsPictureTest, OpensWithEveryPieceDrawableWithinTheBudget) {
  gl_testing::SceneShot shot;
  std::string error;
  testing_support::GameSetup setup;
  setup.startLevel = GetParam();
  ASSERT_TRUE(shot.Init(setup, &error)) << error;
  shot.fixture().Start();
  ASSERT_TRUE(shot.fixture().Settle());
  shot.Draw();
  shot.Save("bundled-level-" + std::to_string(GetParam()));
  for (const auto& line : shot.fixture().log().lines()) {
    EXPECT_EQ(line.text.rfind("GL:", 0), std::string::npos) << line.text;
  }
  EXPECT_LE(shot.renderer().stats().drawCalls, 30);
  EXPECT_FALSE(shot.fixture().runner().stacks().entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, BundledLevelsPictureTest, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
