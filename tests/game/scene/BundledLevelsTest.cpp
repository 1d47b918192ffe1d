#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/level/LevelManager.h"
#include "game/progress/UserProgressModel.h"
#include "game/scene/GameContent.h"
#include "game/ui/GameEvents.h"
#include "tests/support/GameFixture.h"

using testing_support::GameFixture;
using testing_support::GameSetup;

namespace {

struct WinCounter {
  int wins = 0;
  void OnWin() { ++wins; }
};

std::vector<int> SolutionTaps(int level) {
  std::ifstream script(game::GameContent::DefaultAssetsDir() + "/levels/solutions/" +
                       std::to_string(level) + ".sim");
  std::vector<int> taps;
  std::string line;
  while (std::getline(script, line)) {
    if (line.rfind("hit ", 0) == 0) taps.push_back(std::stoi(line.substr(4)));
  }
  return taps;
}

}  // namespace

// Every bundled level, on the level number it is bundled for (so with the docks that number
// unlocks), is won by its solution script, and nothing logs a warning or an error on the way.
class BundledLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(BundledLevelTest, SolutionWinsQuietly) {
  const int level = GetParam();
  GameSetup setup;
  setup.startLevel = level;
  GameFixture f(setup);
  f.Start();
  ASSERT_EQ(f.levels().currentLevelNumberCycled, level);
  ASSERT_TRUE(f.Settle());
  std::vector<int> taps = SolutionTaps(level);
  ASSERT_FALSE(taps.empty());
  WinCounter counter;
  game::GameEvents::ActionGameWin.Subscribe(&counter, &WinCounter::OnWin);
  for (int tap : taps) {
    ASSERT_TRUE(f.Hit(tap)) << "stack " << tap;
    ASSERT_FALSE(f.core().isGameOver) << "lost at stack " << tap;
    f.Settle();
  }
  EXPECT_EQ(counter.wins, 1);
  game::GameEvents::ActionGameWin.Unsubscribe(&counter, &WinCounter::OnWin);
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevel(), level + 1);
  EXPECT_TRUE(f.log().Of(engine::LogLevel::Warning).empty())
      << f.log().Of(engine::LogLevel::Warning).front();
  EXPECT_TRUE(f.log().Of(engine::LogLevel::Error).empty())
      << f.log().Of(engine::LogLevel::Error).front();
}

// Every numbered file of the bundled folder, so a level added by `make levels` is covered at once.
int BundledFileCount() {
  return static_cast<int>(
      game::GameContent::ReadLevelFolder(game::GameContent::DefaultAssetsDir() + "/levels").size());
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BundledLevelTest, ::testing::Range(1, BundledFileCount() + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });
