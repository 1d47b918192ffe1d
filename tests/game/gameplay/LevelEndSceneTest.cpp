// How a level ends, on the real headless scene: a won level counts once, whatever the player
// presses while the board is being cleared.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/gameplay/CoreGameplay.h"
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

game::SettingsPanel& Settings() { return *Ui().settingsPanel->GetComponent<game::SettingsPanel>(); }

void OpenSettings(GameFixture& f) {
  f.scene().Find("SettingsButton")->GetComponent<engine::Button>()->Click();
  f.Frame();
}

engine::Button* ButtonIn(engine::GameObject& panel, const std::string& name) {
  engine::Transform* t = panel.FindChild("Window/" + name);
  return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

int FinishedReports(GameFixture& f) {
  int n = 0;
  for (auto& r : f.services().analytics.reports())
    n += r.kind == engine::AnalyticsReport::Kind::LevelFinished;
  return n;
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
  EXPECT_EQ(FinishedReports(f), 1);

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

}  // namespace
