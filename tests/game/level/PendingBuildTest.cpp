// A replay or a skip asked for while another one's build is still pending: a second build on top
// of the first left a whole board in the scene that no list knew of (found by the soak of random
// play), and two skips advanced the counters twice.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/board/Plate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/level/LevelManager.h"
#include "game/progress/UserProgressModel.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

int StacksInScene(GameFixture& fixture) {
  int stacks = 0;
  for (engine::GameObject* object : fixture.scene().objects()) {
    if (object->GetComponent<game::Plate>()) ++stacks;
  }
  return stacks;
}

struct PressCase {
  std::string name;
  std::vector<std::string> presses;  // "replay" or "skip", all within one frame
  int levelsAdvanced;
  friend void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }
};

class PendingBuildTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(PendingBuildTest, OneBoardAndOneAdvanceHoweverOftenItIsAsked) {
  GameFixture fixture;
  fixture.Start();
  fixture.Advance(0.5);
  const int level = game::UserProgressModel::Instance().CurrentLevel();
  for (const std::string& press : GetParam().presses) {
    if (press == "replay") {
      fixture.game().refs().uiManager->ReplayCallback();
    } else {
      fixture.levels().SkipLevel();
    }
  }
  fixture.Advance(1.0);
  EXPECT_EQ(StacksInScene(fixture), static_cast<int>(fixture.core().platesInLevel().size()));
  EXPECT_GT(StacksInScene(fixture), 0);
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevel(), level + GetParam().levelsAdvanced);
}

INSTANTIATE_TEST_SUITE_P(Presses, PendingBuildTest,
                         ::testing::Values(PressCase{"ReplayTwice", {"replay", "replay"}, 0},
                                           PressCase{"SkipTwice", {"skip", "skip"}, 1},
                                           PressCase{"SkipThenReplay", {"skip", "replay"}, 1},
                                           PressCase{"ReplayThenSkip", {"replay", "skip"}, 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
