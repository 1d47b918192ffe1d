// The bundled set as a player meets it: the tutorial, pieces arriving with their milestone panels,
// hard levels every few levels and clearly harder, docks as each number unlocks them, boards that
// need those docks, and a level list that counts every file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/BoardRules.h"
#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "tools/LevelJob.h"
#include "tools/Solver.h"

namespace {

struct Bundled {
  std::vector<game::ProcessedLevelData> levels;
  std::vector<std::string> scripts;
};

const Bundled& Set() {
  static const Bundled set = [] {
    Bundled b;
    const std::string dir = game::GameContent::DefaultAssetsDir() + "/levels";
    for (const auto& file : game::GameContent::ReadLevelFolder(dir)) {
      b.levels.push_back(game::ReadProcessedLevelData(file));
      b.scripts.push_back(
          game::ReadTextFile(dir + "/solutions/" + std::to_string(b.levels.size()) + ".sim")
              .value_or(""));
    }
    return b;
  }();
  return set;
}

bool Hard(const game::ProcessedLevelData& level) {
  return level.levelNumber.find('a') != std::string::npos;
}

int MysteryStacks(const game::ProcessedLevelData& l) {
  int n = 0;
  for (const auto& p : l.allPlates) n += p.isMystery ? 1 : 0;
  return n;
}
int MysteryTrays(const game::ProcessedLevelData& l) {
  int n = 0;
  for (const auto& t : l.allTrays) n += t.isMystery ? 1 : 0;
  return n;
}

}  // namespace

TEST(BundledLevelSetTest, AHundredLevelsAndTheListCountsEveryFile) {
  ASSERT_GE(Set().levels.size(), 100u);
  const std::string list = game::GameContent::DefaultAssetsDir() + "/levels/level_list.json";
  const auto levels = game::ReadAllLevelData({list, game::ReadTextFile(list).value_or("")});
  EXPECT_EQ(levels.levels.size(), Set().levels.size());
}

TEST(BundledLevelSetTest, TheTutorialHandPointsAtAStackOfTheFirstTarget) {
  const auto& first = Set().levels.front();
  ASSERT_GE(first.allPlates.size(), 2u);
  EXPECT_EQ(first.allPlates[1].color, game::ParseColorType(first.allTargets.front().color));
  EXPECT_EQ(first.allTrays.size(), 1u);
}

TEST(BundledLevelSetTest, AnUpperLayerWithinTheFirstThreeLevels) {
  bool layered = false;
  for (std::size_t i = 0; i < 3; ++i) {
    for (const auto& tray : Set().levels[i].allTrays) layered = layered || tray.position.y > 0.4f;
  }
  EXPECT_TRUE(layered);
}

// Mystery stacks from level 8, mystery trays from 20, twins from 25, where the milestone panels
// announce them, and never before.
TEST(BundledLevelSetTest, PiecesArriveWithTheirMilestones) {
  const auto& levels = Set().levels;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const int twins = static_cast<int>(game::TwinPairStarts(levels[i].allPlates).size());
    if (n < 8) {
      EXPECT_EQ(MysteryStacks(levels[i]), 0) << "level " << n;
    }
    if (n < 20) {
      EXPECT_EQ(MysteryTrays(levels[i]), 0) << "level " << n;
    }
    if (n < 25) {
      EXPECT_EQ(twins, 0) << "level " << n;
    }
  }
  EXPECT_GT(MysteryStacks(levels[7]), 0);
  EXPECT_GT(MysteryTrays(levels[19]), 0);
  EXPECT_GT(game::TwinPairStarts(levels[24].allPlates).size(), 0u);
}

// A hard level every 5 to 10 levels, harder by the difficulty figure than the level before and
// the level after it.
TEST(BundledLevelSetTest, HardLevelsComeEveryFewLevelsAndAreHarder) {
  const auto& levels = Set().levels;
  int last = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    if (!Hard(levels[i])) continue;
    EXPECT_GE(n - last, last == 0 ? 1 : 5) << "hard level " << n;
    EXPECT_LE(n - last, 10) << "hard level " << n;
    last = n;
    const auto figure = [&](std::size_t k) {
      const tools::Model model(
          tools::Board::FromLevel(levels[k], tools::UnlockedDocksFor(static_cast<int>(k) + 1)));
      return tools::RateDifficulty(model, 200).figure;
    };
    const int hard = figure(i);
    if (i > 0) {
      EXPECT_GT(hard, figure(i - 1)) << "hard level " << n << " against the one before";
    }
    if (i + 1 < levels.size()) {
      EXPECT_GT(hard, figure(i + 1)) << "hard level " << n << " against the one after";
    }
  }
  EXPECT_GE(static_cast<int>(levels.size()) - last, 0);
  EXPECT_LE(static_cast<int>(levels.size()) - last, 10);
}

// Each solution wins on the model with the docks its level number unlocks, and from level 2 on no
// level can be won without parking plates in docks.
TEST(BundledLevelSetTest, SolutionsKeepToTheirDocksAndBoardsNeedThem) {
  const auto& set = Set();
  for (std::size_t i = 0; i < set.levels.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const tools::Model model(tools::Board::FromLevel(set.levels[i], tools::UnlockedDocksFor(n)));
    EXPECT_EQ(tools::PlayTaps(model, tools::ScriptTaps(set.scripts[i])), tools::Result::Won)
        << "level " << n;
    if (n == 1) continue;
    tools::SolveOptions straight;
    straight.allowDocks = false;
    straight.maxStates = 100'000;
    EXPECT_EQ(tools::Solve(model, straight).verdict, tools::Solution::Verdict::NoWin)
        << "level " << n;
  }
}
