/*
 * Checks how a panel's window scales in and out and how that ties in with board input. The tests
 * start a game fixture, show or hide panels, step time with Advance, and read the window scale,
 * the active flag and the input state. Opening follows game time and closing follows unscaled
 * time, so the first two tests set the time scale to 0 to tell the clocks apart. Input goes off
 * when a panel is shown and returns once it is hidden, so the order matters when one panel
 * replaces another.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/game/ui/UiScenario.h"

using testing_support::GameFixture;
using testing_support::GameSetup;
using namespace ui_testing;

namespace {

game::PanelAnimation& AnimationOf(engine::GameObject& panel) {
  return *panel.GetComponent<game::PanelAnimation>();
}

}  // namespace

TEST(PanelAnimationTest, OpensOnGameTimeAndRunsTheOpenCallbacksOnceAtTheEnd) {
  GameFixture f;
  f.Start();
  engine::GameObject& exit = *Ui().exitPanel;
  int opened = 0;
  AnimationOf(exit).onPanelOpenCallback.push_back([&] { ++opened; });
  AnimationOf(exit).onPanelOpenCallback.push_back(nullptr);  // an unbound entry is skipped
  engine::Time::SetTimeScale(0.0);
  PressBack(f);
  EXPECT_FALSE(BoardInputOn()) << "input goes off as the panel is shown";
  f.Advance(1.0);
  EXPECT_EQ(WindowScale(exit), glm::vec3(0.0f))
      << "the opening does not run while the game is paused";
  engine::Time::SetTimeScale(1.0);
  // The opening needs more than 0.2 s and at most 0.4 s of game time, so this step lands midway
  // and the next equal step finishes it.
  f.Advance(0.2);
  EXPECT_GT(WindowScale(exit).x, 0.0f);
  EXPECT_LT(WindowScale(exit).x, 1.0f);
  EXPECT_EQ(opened, 0);
  f.Advance(0.2);
  EXPECT_EQ(WindowScale(exit), Ui().panelScale);
  EXPECT_EQ(opened, 1);
  f.Advance(1.0);
  EXPECT_EQ(opened, 1);
}

TEST(PanelAnimationTest, ClosesOnUnscaledTimeWhileTheGameIsPaused) {
  GameSetup setup;
  setup.screenWidth = 1080;
  setup.screenHeight = 2400;
  GameFixture f(setup);
  f.Start();
  engine::GameObject& exit = *Ui().exitPanel;
  PressBack(f);
  f.Advance(0.5);
  engine::Time::SetTimeScale(0.0);
  AnimationOf(exit).ClosePanel();
  // No frame has run since ClosePanel, so the snap happens inside the call itself.
  EXPECT_EQ(WindowScale(exit), glm::vec3(1.0f)) << "snaps to full size, not to the open scale";
  f.Advance(0.2);
  EXPECT_TRUE(exit.activeSelf());
  EXPECT_NE(WindowScale(exit), glm::vec3(1.0f));
  EXPECT_FALSE(BoardInputOn()) << "input stays off until the panel is gone";
  // 0.2 + 0.15 = 0.35 s after ClosePanel the closing is over, although game time has not moved.
  f.Advance(0.15);
  EXPECT_FALSE(exit.activeSelf());
  EXPECT_EQ(WindowScale(exit), glm::vec3(0.0f));
  EXPECT_TRUE(BoardInputOn());
}

TEST(PanelAnimationTest, AnotherPanelOpeningClosesTheSettingsPanel) {
  GameFixture f;
  f.Start();
  Ui().settingsPanel->SetActive(true);
  f.Advance(0.5);
  Ui().ShowGameWinPanel();
  EXPECT_FALSE(Ui().settingsPanel->activeSelf());
  EXPECT_TRUE(Ui().gameWinPanel->activeSelf());
  // The settings panel's hidden step ran first; the win panel's opening then switched input off.
  EXPECT_FALSE(InputMgr().isClickEnable);
  EXPECT_TRUE(InputMgr().isUIEnable);
}

TEST(PanelAnimationTest, AClosingCutShortDoesNotSwitchInputOnUnderTheNextPanel) {
  GameFixture f;
  f.Start();
  Ui().settingsPanel->SetActive(true);
  f.Advance(0.5);
  AnimationOf(*Ui().settingsPanel).ClosePanel();
  f.Advance(0.1);
  Ui().ShowGameWinPanel();  // hides the settings panel halfway through its closing
  // Longer than the rest of the cut-off closing, so a leftover step of it that turned input on
  // would show up here.
  f.Advance(0.5);
  EXPECT_TRUE(Ui().gameWinPanel->activeSelf());
  EXPECT_FALSE(BoardInputOn());
  // Shown again later, the settings panel opens from the start.
  Ui().gameWinPanel->SetActive(false);
  EXPECT_TRUE(BoardInputOn()) << "a panel hidden by other code turns input on at once";
  Ui().settingsPanel->SetActive(true);
  f.Advance(0.5);
  EXPECT_TRUE(Ui().settingsPanel->activeSelf());
  EXPECT_EQ(WindowScale(*Ui().settingsPanel), Ui().panelScale);
}
