// Leaving a level while an arriving target is pulling plates out of a dock, on the real headless
// scene: every plate of the cleared level must be gone, wherever its flight was.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/board/SinglePlate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/level/LevelManager.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/ui/UiScenario.h"

namespace {

using game::ColorType;
using testing_support::GameFixture;
using testing_support::GameSetup;

// Stacks blue, red, green of three plates; targets red, blue, green. The blue stack waits in a
// dock until the blue target arrives and drains it.
GameSetup DrainLevel() {
  GameSetup setup;
  const int blue = static_cast<int>(ColorType::Blue);
  const int red = static_cast<int>(ColorType::Red);
  const int green = static_cast<int>(ColorType::Green);
  setup.levels = {ui_testing::OneTrayLevel("1", {red, red}, {"Red"}),
                  ui_testing::OneTrayLevel("2", {blue, red, green}, {"Red", "Blue", "Green"}),
                  ui_testing::OneTrayLevel("3", {red, red}, {"Red"})};
  setup.startLevel = 2;
  return setup;
}

// Plates standing on a dock place: children of the place, whatever their flight.
int PlatesOnDockPlaces(GameFixture& f) {
  int n = 0;
  for (auto& dock : f.core().docks) {
    for (auto& place : dock->singleDockSlots) {
      n += static_cast<int>(
          place->gameObject()->GetComponentsInChildren<game::SinglePlate>(true).size());
    }
  }
  return n;
}

int PlatesInScene(GameFixture& f) {
  int n = 0;
  for (engine::GameObject* object : f.scene().objects()) {
    n += object->GetComponent<game::SinglePlate>() != nullptr;
  }
  return n;
}

struct LeaveCase {
  const char* name;
  std::function<void(GameFixture&)> leave;
  int levelAfter;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveDuringDockDrain : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveDuringDockDrain, LeavesNoPlateOfTheClearedLevelBehind) {
  GameFixture f(DrainLevel());
  f.Start();
  ASSERT_TRUE(f.Settle());
  ASSERT_TRUE(f.Hit(0));  // blue: into dock 0, places 4, 3 and 2
  ASSERT_TRUE(f.Settle());
  ASSERT_EQ(f.core().platesInDocks.size(), 3u);
  // The player has the settings panel open, ready to retry.
  f.scene().Find("SettingsButton")->GetComponent<engine::Button>()->Click();
  ASSERT_TRUE(f.Hit(1));  // red fills the red target; the blue one comes up and drains the dock
  for (int i = 0; i < 300 && !f.core().platesInDocks.empty(); ++i) f.Frame();
  ASSERT_TRUE(f.core().platesInDocks.empty()) << "the blue target arrived and took the dock plates";
  // The dock's first places leave last: they still stand there, out of the dock's list and not
  // yet on their slot.
  ASSERT_GT(PlatesOnDockPlaces(f), 0);

  GetParam().leave(f);
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(f.levels().GetCurrentLevelNumber(), GetParam().levelAfter);
  EXPECT_EQ(PlatesOnDockPlaces(f), 0);
  // Only the new level's plates are left: its stacks, three plates each.
  EXPECT_EQ(PlatesInScene(f), 3 * static_cast<int>(f.levels().levelInfo->allPlates.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveDuringDockDrain,
    ::testing::Values(
        LeaveCase{
            "RetryFromTheSettingsPanel",
            [](GameFixture&) {
              ui_testing::Ui().settingsPanel->GetComponent<game::SettingsPanel>()->Retry->Click();
            },
            2},
        LeaveCase{"Skip", [](GameFixture& f) { f.levels().SkipLevel(); }, 3}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
