#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Plate.h"
#include "game/level/LevelManager.h"
#include "game/ui/TutorialManager.h"
#include "tests/game/ui/UiScenario.h"

using testing_support::GameFixture;
using testing_support::GameSetup;
using namespace ui_testing;

namespace {

game::TutorialManager& Tutorial() { return *game::TutorialManager::instance; }
bool HandShown() { return Tutorial().tutorialHand->activeSelf(); }
bool TextShown() { return Tutorial().tutorialText1->activeSelf(); }

GameSetup TwoLevels(int start) {
  GameSetup setup;
  // Level 1: four stacks, the first two red for the red target; level 2 alike.
  setup.levels = {OneTrayLevel("1", {1, 1, 2, 3}, {"Red", "Red"}),
                  OneTrayLevel("2", {1, 1, 2, 3}, {"Red", "Red"})};
  setup.startLevel = start;
  return setup;
}

}  // namespace

TEST(TutorialManagerTest, LevelOneBlocksTouchesBrieflyThenPointsAtTheSecondStack) {
  GameFixture f(TwoLevels(1));
  f.Start();
  EXPECT_TRUE(InputMgr().isUIEnable);
  EXPECT_FALSE(HandShown());
  ASSERT_NE(f.stack(1), nullptr);
  f.Advance(0.05);
  f.Tap(0);
  EXPECT_FALSE(f.stack(0)->isClicked) << "touches are ignored while the hand is coming";
  EXPECT_FALSE(HandShown());
  f.Advance(0.1);
  EXPECT_FALSE(InputMgr().isUIEnable);
  EXPECT_TRUE(InputMgr().isClickEnable) << "the tutorial never touches isClickEnable";
  EXPECT_TRUE(HandShown());
  EXPECT_TRUE(TextShown());
  EXPECT_TRUE(Tutorial().isTutorialActive());

  // Beside the second stack built (the placement itself is TutorialPlacementTest's).
  EXPECT_EQ(Tutorial().pointedStack(), f.stack(1));
  glm::vec3 placed = Tutorial().handScreenPosition();
  glm::vec2 onScreen =
      Tutorial().tutorialHand->GetComponent<engine::RectTransform>()->screenPosition();
  EXPECT_NEAR(onScreen.x, placed.x, 1e-2f);
  EXPECT_NEAR(onScreen.y, placed.y, 1e-2f);
}

TEST(TutorialManagerTest, FirstStackPlayedRemovesTheHandAndAReplayBringsItBack) {
  GameFixture f(TwoLevels(1));
  f.Start();
  f.Advance(0.5);
  ASSERT_TRUE(HandShown());
  ASSERT_NE(f.stack(1), nullptr);
  // The hand lies over the board without keeping the stack under it from a tap.
  ASSERT_TRUE(f.Tap(1));
  ASSERT_TRUE(f.stack(1)->isClicked);
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(TextShown());
  EXPECT_FALSE(Tutorial().isTutorialActive());
  f.Advance(0.5);
  Ui().ReplayCallback();
  f.Advance(0.5);
  EXPECT_TRUE(HandShown());
  EXPECT_TRUE(TextShown());
  EXPECT_TRUE(Tutorial().isTutorialActive());
}

TEST(TutorialManagerTest, LaterLevelsShowNothingAndNeverBlockInput) {
  GameFixture f(TwoLevels(2));
  f.Start();
  EXPECT_FALSE(InputMgr().isUIEnable);
  f.Advance(0.5);
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(TextShown());
  EXPECT_FALSE(Tutorial().isTutorialActive());
  ASSERT_TRUE(f.Hit(0));
  Tutorial().RemoveTutorial();  // a play while the tutorial is not active changes nothing
  EXPECT_FALSE(HandShown());
}

TEST(TutorialManagerTest, LevelOneWithoutASecondStackWarnsAndShowsNoHand) {
  GameSetup setup;
  setup.levels = {OneTrayLevel("1", {1}, {"Red"})};
  setup.startLevel = 1;
  GameFixture f(setup);
  f.Start();
  f.Advance(0.5);
  EXPECT_TRUE(f.log().Contains(engine::LogLevel::Warning, "second stack"));
  EXPECT_FALSE(HandShown()) << "a hand at no stack would point at nothing";
  EXPECT_FALSE(TextShown());
  EXPECT_FALSE(Tutorial().isTutorialActive());
  EXPECT_FALSE(InputMgr().isUIEnable) << "touches are handled again after the delay";
  EXPECT_TRUE(f.Tap(0));
}

// Level 1 left without a play: by a skip once the hand is up, by a skip while the hand is still
// coming, or lost and replayed. The hand and the hint go with the level, and the level that
// follows takes touches.
TEST(TutorialManagerTest, TheHandGoesWithLevelOneHoweverItIsLeft) {
  struct Case {
    const char* how;
    double handTime;  // how long level 1 has been up
    void (*leave)(GameFixture&);
    int levelAfter;
    bool handAfter;  // a replay of level 1 brings the hand back
  };
  const Case cases[] = {
      {"skipped with the hand up", 0.5, [](GameFixture& f) { f.levels().SkipLevel(); }, 2, false},
      {"skipped while the hand is coming", 0.05, [](GameFixture& f) { f.levels().SkipLevel(); }, 2,
       false},
      {"replayed", 0.5, [](GameFixture&) { Ui().ReplayCallback(); }, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GameFixture f(TwoLevels(1));
    f.Start();
    f.Advance(c.handTime);
    c.leave(f);
    f.Frame();
    EXPECT_FALSE(HandShown()) << "gone with its level";
    EXPECT_FALSE(TextShown());
    f.Advance(0.5);
    ASSERT_EQ(f.levels().GetCurrentLevelNumber(), c.levelAfter);
    EXPECT_EQ(HandShown(), c.handAfter);
    EXPECT_EQ(TextShown(), c.handAfter);
    EXPECT_EQ(Tutorial().isTutorialActive(), c.handAfter);
    EXPECT_FALSE(InputMgr().isUIEnable);
    EXPECT_FALSE(f.log().Contains(engine::LogLevel::Warning, "TutorialManager"))
        << "no hand is placed for a level that has gone";
  }
}

// Touches are held back while the hand comes up, but a direct hit is not: stacks played in that
// time made a sound level 1 read as one without a second stack, with a warning about content.
TEST(TutorialManagerTest, StacksPlayedBeforeTheHandComesUpAreNoContentFault) {
  GameSetup setup;
  setup.levels = {OneTrayLevel("1", {1, 1, 2}, {"Red"})};
  setup.startLevel = 1;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Hit(0));
  ASSERT_TRUE(f.Hit(1));
  f.Advance(0.5);
  EXPECT_FALSE(f.log().Contains(engine::LogLevel::Warning, "TutorialManager"));
  EXPECT_FALSE(HandShown()) << "the stack it would point at has been played";
  EXPECT_FALSE(InputMgr().isUIEnable) << "touches are handled again after the delay";
}
