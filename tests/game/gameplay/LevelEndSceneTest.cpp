// How a level ends, on the real headless scene: a won level counts once, whatever the player
// presses while the board is being cleared; a lost one is lost once, also when the board simply
// has no move left.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/ui/UiScenario.h"

namespace {

using game::ColorType;
using testing_support::GameFixture;
using testing_support::GameSetup;
using namespace ui_testing;

constexpr int kRed = static_cast<int>(ColorType::Red);
constexpr int kGreen = static_cast<int>(ColorType::Green);
constexpr int kBlue = static_cast<int>(ColorType::Blue);
constexpr int kYellow = static_cast<int>(ColorType::Yellow);
constexpr int kPurple = static_cast<int>(ColorType::Purple);
constexpr int kPink = static_cast<int>(ColorType::Pink);
constexpr int kOrange = static_cast<int>(ColorType::Orange);
constexpr int kCyan = static_cast<int>(ColorType::Cyan);

game::SettingsPanel& Settings() { return *Ui().settingsPanel->GetComponent<game::SettingsPanel>(); }

void OpenSettings(GameFixture& f) {
  f.scene().Find("SettingsButton")->GetComponent<engine::Button>()->Click();
  f.Frame();
}

engine::Button* ButtonIn(engine::GameObject& panel, const std::string& name) {
  engine::Transform* t = panel.FindChild("Window/" + name);
  return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

int FinishedReports(GameFixture& f, bool completed) {
  int n = 0;
  for (auto& r : f.services().analytics.reports())
    n += r.kind == engine::AnalyticsReport::Kind::LevelFinished && r.completed == completed;
  return n;
}

// Level files 1 to n - 1 are fillers; file n is `level`.
std::vector<std::string> AsFile(int n, const std::string& level) {
  std::vector<std::string> files(static_cast<std::size_t>(n - 1),
                                 OneTrayLevel("1", {kRed, kRed}, {"Red"}));
  files.push_back(level);
  return files;
}

struct WonLevelCase {
  const char* name;
  const char* secondFile;  // the level played, file 2; a name with "a" is a hard level
  std::function<void()> press;
};

void PrintTo(const WonLevelCase& c, std::ostream* os) { *os << c.name; }

class PressAfterTheWin : public ::testing::TestWithParam<WonLevelCase> {};

TEST_P(PressAfterTheWin, CountsTheWonLevelOnceAndTheNextFileComesNext) {
  GameSetup setup;
  setup.levels = {OneTrayLevel("1", {kRed, kRed}, {"Red"}),
                  OneTrayLevel(GetParam().secondFile, {kRed, kGreen}, {"Red"}),
                  OneTrayLevel("3", {kGreen, kRed}, {"Red"})};
  setup.startLevel = 2;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Settle());
  OpenSettings(f);
  ASSERT_TRUE(f.Hit(0));  // the red stack fills the only target: the level is won
  ASSERT_TRUE(f.core().isGameComplete);
  ASSERT_EQ(f.levels().GetCurrentLevelNumber(), 3) << "the win saved the progress at once";

  GetParam().press();  // while the last target still waits for its plates to land
  ASSERT_TRUE(f.Settle());
  EXPECT_TRUE(Ui().gameWinPanel->activeSelf());
  EXPECT_EQ(f.levels().GetCurrentLevelNumber(), 3);
  EXPECT_EQ(FinishedReports(f, true), 1);

  ButtonIn(*Ui().gameWinPanel, "NextButton")->Click();
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(f.levels().levelInfo->levelNumber, "3");
  EXPECT_EQ(f.levels().GetCurrentLevelNumber(), 3);
  // The next level is played as any other: its own retry works again.
  OpenSettings(f);
  Settings().Retry->Click();
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(f.levels().levelInfo->levelNumber, "3");
  EXPECT_EQ(f.levels().levelInfo->allPlates.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PressAfterTheWin,
    ::testing::Values(WonLevelCase{"Retry", "2", [] { Settings().Retry->Click(); }},
                      WonLevelCase{"GiveUpOnAHardLevel", "2a", [] { Settings().GiveUp->Click(); }},
                      WonLevelCase{"ReplayCallOfTheInterface", "2", [] { Ui().ReplayCallback(); }}),
    [](const ::testing::TestParamInfo<WonLevelCase>& info) {
      return std::string(info.param.name);
    });

// Level 9, five docks: four stacks of other colours take the four regular docks, the red stack
// fills the red target, and the purple stack, tapped while the green target comes in with yellow
// (the colour after it) waiting in a dock, goes into the reserve dock plate by plate: each of its
// three plates starts the delayed check, and each check finds the green target unserved and no
// dock empty.
TEST(LevelLoss, ThreeDelayedChecksOfOneAttemptLoseTheLevelOnce) {
  GameSetup setup;
  setup.levels =
      AsFile(9, GameFixture::LevelJson(
                    "9", 3, 1, {{0, 0, 0}, {3, 0, 0}},
                    {{kYellow}, {kBlue}, {kOrange}, {kPink}, {kRed}, {kPurple}, {kGreen}, {kCyan}},
                    {"Red", "Green", "Yellow"}));
  setup.startLevel = 9;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Settle());
  ASSERT_EQ(f.core().maxItemsForQueue, 5);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(f.Hit(i));
  ASSERT_TRUE(f.Settle());
  Trace trace;
  ASSERT_TRUE(f.Hit(4));
  ASSERT_FALSE(f.core().isSlotEnabled) << "the red target is retired; the green one comes next";
  ASSERT_TRUE(f.Hit(5));
  ASSERT_EQ(trace.Count("ActionGameLose"), 0) << "the checks wait for the green target";

  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(trace.Count("ActionGameLose"), 1);
  EXPECT_EQ(trace.Count("sound:lose"), 1);
  EXPECT_EQ(FinishedReports(f, false), 1);
  EXPECT_TRUE(Ui().gameLosePanel->activeSelf());
}

// Level 2, three docks: green and blue stacks wait in the two regular docks, the red stack fills
// the red target, and the yellow stack, tapped while the green target (the last) is still on its
// way, can only go into the reserve dock: its top plate loses the level within the tap. The green
// target then arrives and takes its three plates from the dock, which fills it; a lost level must
// not be won by that.
TEST(LevelLoss, LastTargetFilledFromTheDocksAfterTheLossLeavesTheLevelLost) {
  GameSetup setup;
  setup.levels =
      AsFile(2, GameFixture::LevelJson("2", 3, 1, {{0, 0, 0}},
                                       {{kGreen}, {kBlue}, {kRed}, {kYellow}}, {"Red", "Green"}));
  setup.startLevel = 2;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Settle());
  ASSERT_EQ(f.core().maxItemsForQueue, 3);
  ASSERT_TRUE(f.Hit(0));
  ASSERT_TRUE(f.Hit(1));
  ASSERT_TRUE(f.Settle());
  Trace trace;
  ASSERT_TRUE(f.Hit(2));
  ASSERT_FALSE(f.core().isSlotEnabled) << "the red target is retired; the green one comes next";
  f.Hit(3);
  EXPECT_EQ(trace.Count("ActionGameLose"), 1) << "the top plate in the reserve loses at once";
  EXPECT_FALSE(f.core().IsBoardAtRest()) << "the green target is still on its way";

  ASSERT_TRUE(f.Settle());
  f.Advance(1.5);  // the lose panel opens a second after the loss
  EXPECT_EQ(trace.Count("ActionGameLose"), 1);
  EXPECT_EQ(trace.Count("ActionGameComplete"), 0);
  EXPECT_EQ(trace.Count("ActionGameWin"), 0);
  EXPECT_TRUE(f.core().isGameOver);
  EXPECT_FALSE(f.core().isGameComplete);
  EXPECT_EQ(FinishedReports(f, true), 0);
  EXPECT_EQ(FinishedReports(f, false), 1);
  EXPECT_EQ(f.levels().GetCurrentLevelNumber(), 2) << "no progress for a lost level";
  EXPECT_TRUE(Ui().gameLosePanel->activeSelf());
  EXPECT_FALSE(Ui().gameWinPanel->activeSelf());
  ASSERT_TRUE(f.core().currentTarget) << "the board stays as the loss left it";
  EXPECT_TRUE(f.core().currentTarget->CheckSlotFull())
      << "the drain gave the green target its plates";
}

// Level 2, three docks: yellow and blue stacks of five fill the two regular docks; five plates of
// the purple stack of seven go into the reserve dock, and the sixth finds no place, so the tap
// stops part-way with the slots enabled and no loss. Then the board comes to rest with the red
// target waiting and the last stack either green (no place anywhere: no move left) or red (it
// fits the target).
struct StuckCase {
  const char* name;
  int lastStack;
  bool lost;
};

void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }

class BoardAtRest : public ::testing::TestWithParam<StuckCase> {};

TEST_P(BoardAtRest, IsLostOnceWhenNoStackCanPlaceItsBottomPlate) {
  GameSetup setup;
  setup.levels = AsFile(
      2, GameFixture::LevelJson("2", 3, 1, {{0, 0, 0}},
                                {{kYellow, 5}, {kBlue, 5}, {kPurple, 7}, {GetParam().lastStack}},
                                {"Red", "Green"}));
  setup.startLevel = 2;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Settle());
  ASSERT_EQ(f.core().maxItemsForQueue, 3);
  ASSERT_TRUE(f.Hit(0));
  ASSERT_TRUE(f.Hit(1));
  ASSERT_TRUE(f.Settle());
  Trace trace;
  ASSERT_TRUE(f.Hit(2));
  ASSERT_EQ(trace.Count("ActionGameLose"), 0) << "the tap itself stops part-way without a loss";
  f.Frame();
  EXPECT_EQ(trace.Count("ActionGameLose"), 0) << "not while its plates are flying";
  EXPECT_EQ(f.core().HasMoveLeft(), !GetParam().lost);

  ASSERT_TRUE(f.Settle());
  f.Advance(1.5);  // the lose panel opens a second after the loss
  EXPECT_EQ(trace.Count("ActionGameLose"), GetParam().lost ? 1 : 0);
  EXPECT_EQ(f.core().isGameOver, GetParam().lost);
  EXPECT_EQ(FinishedReports(f, false), GetParam().lost ? 1 : 0);
  EXPECT_EQ(Ui().gameLosePanel->activeSelf(), GetParam().lost);
  if (!GetParam().lost) return;

  // Lost once: the taps that change nothing change nothing more, and a retry plays again.
  f.Hit(3);
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(trace.Count("ActionGameLose"), 1);
  ButtonIn(*Ui().gameLosePanel, "ReplayButton")->Click();
  ASSERT_TRUE(f.Settle());
  EXPECT_FALSE(f.core().isGameOver);
  EXPECT_TRUE(f.core().HasMoveLeft());
  EXPECT_EQ(trace.Count("ActionGameLose"), 1);
}

INSTANTIATE_TEST_SUITE_P(LastStack, BoardAtRest,
                         ::testing::Values(StuckCase{"GreenFitsNowhere", kGreen, true},
                                           StuckCase{"RedFitsTheTarget", kRed, false}),
                         [](const ::testing::TestParamInfo<StuckCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
