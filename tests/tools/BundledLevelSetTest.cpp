// The bundled set as a player meets it, on the curve the recipe is made for: the tutorial, easy
// first levels, pieces arriving with their milestone panels on levels the greedy player wins, hard
// levels every 6 to 8 levels that the careful player finds clearly harder than their neighbours,
// docks that matter, a new board shape at least every ten levels with three layers from about
// level 40, boards that need their docks, and a level list that counts every file.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/content/BoardRules.h"
#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "game/solver/Solver.h"
#include "tools/LevelJob.h"
#include "tools/Players.h"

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

tools::Model ModelOf(std::size_t i) {
  const int n = static_cast<int>(i) + 1;
  return tools::Model(tools::Board::FromLevel(Set().levels[i], tools::UnlockedDocksFor(n)));
}

// One row of the figures `make levels` writes beside docs/levels.md (docs/levels/rates.csv).
struct Rates {
  int docks = 0;
  int docksNeeded = 0;
  int greedy = 0;
  int careful = 0;
  int pace = 0;
};

// The table of every level's figures. Rating all 300 levels again takes the level tool minutes in
// a release build, so the rules of the curve are checked on the table, and the table is checked
// against the files on a sample (TheTableIsTheFilesFigures).
const std::vector<Rates>& Table() {
  static const std::vector<Rates> table = [] {
    std::vector<Rates> rows;
    const std::string file = game::GameContent::DefaultAssetsDir() + "/../docs/levels/rates.csv";
    std::istringstream lines(game::ReadTextFile(file).value_or(""));
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
      std::vector<std::string> cells;
      std::istringstream row(line);
      for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
      if (cells.size() < 10) continue;
      rows.push_back({std::stoi(cells[4]), std::stoi(cells[5]), std::stoi(cells[6]),
                      std::stoi(cells[7]), std::stoi(cells[8])});
    }
    return rows;
  }();
  return table;
}

int GreedyWins(std::size_t i) { return Table().at(i).greedy; }
int CarefulWins(std::size_t i) { return Table().at(i).careful; }

// A board's shape: where its trays stand, whatever its stacks.
std::set<std::tuple<int, int, int>> Shape(const game::ProcessedLevelData& level) {
  std::set<std::tuple<int, int, int>> shape;
  for (const auto& t : level.allTrays) {
    shape.insert({static_cast<int>(std::lround(t.position.x * 4)),
                  static_cast<int>(std::lround(t.position.y * 4)),
                  static_cast<int>(std::lround(t.position.z * 4))});
  }
  return shape;
}

int Layers(const game::ProcessedLevelData& level) {
  std::set<int> heights;
  for (const auto& t : level.allTrays)
    heights.insert(static_cast<int>(std::lround(t.position.y * 4)));
  return static_cast<int>(heights.size());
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

TEST(BundledLevelSetTest, ThreeHundredLevelsAndTheListCountsEveryFile) {
  ASSERT_GE(Set().levels.size(), 300u);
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

// The first levels and the levels that bring a new piece are ones the greedy player wins at least
// 90 % of the time, and no hard level comes before level 10.
TEST(BundledLevelSetTest, TheFirstLevelsAndEachNewPieceAreEasy) {
  const auto& levels = Set().levels;
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_GE(GreedyWins(i), 90) << "level " << i + 1;
    EXPECT_FALSE(Hard(levels[i])) << "level " << i + 1;
  }
  EXPECT_FALSE(Hard(levels[9]));
  for (std::size_t i : {7u, 19u, 24u}) EXPECT_GE(GreedyWins(i), 90) << "level " << i + 1;
}

// A hard level every 6 to 8 levels, on which the careful player's win rate is at least 20 points
// below the mean of its four neighbours' (two before, two after).
TEST(BundledLevelSetTest, HardLevelsComeEverySixToEightLevelsAndAreHarder) {
  const auto& levels = Set().levels;
  int last = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    if (!Hard(levels[i])) continue;
    if (last > 0) {
      EXPECT_GE(n - last, 6) << "hard level " << n;
      EXPECT_LE(n - last, 8) << "hard level " << n;
    }
    last = n;
    double sum = 0;
    int neighbours = 0;
    for (int d : {-2, -1, 1, 2}) {
      const long k = static_cast<long>(i) + d;
      if (k < 0 || k >= static_cast<long>(levels.size())) continue;
      sum += CarefulWins(static_cast<std::size_t>(k));
      ++neighbours;
    }
    ASSERT_GT(neighbours, 0);
    EXPECT_LE(CarefulWins(i), sum / neighbours - 20.0) << "hard level " << n;
  }
  EXPECT_GT(last, 0);
  EXPECT_LE(static_cast<int>(levels.size()) - last, 8);
}

// From level 30 on, at least a third of the levels cannot be won with half their docks or fewer
// (the reserve dock counts), so the docks are a lever.
TEST(BundledLevelSetTest, FromLevelThirtyAThirdNeedMoreThanHalfTheirDocks) {
  int needy = 0, counted = 0;
  for (std::size_t i = 29; i < Set().levels.size(); ++i) {
    needy += 2 * Table().at(i).docksNeeded > Table().at(i).docks ? 1 : 0;
    ++counted;
  }
  EXPECT_GE(3 * needy, counted) << needy << " of " << counted;
}

// The table holds the figures of these files: a sample of levels rated again, with the fewest
// docks that win them (and not one fewer).
TEST(BundledLevelSetTest, TheTableIsTheFilesFigures) {
  const auto& levels = Set().levels;
  ASSERT_EQ(Table().size(), levels.size());
  std::vector<std::size_t> sample;
  for (std::size_t i = 0; i < 14; ++i) sample.push_back(i);
  for (std::size_t i = 14; i < levels.size(); i += 23) sample.push_back(i);
  for (std::size_t i : sample) {
    const int n = static_cast<int>(i) + 1;
    const Rates& row = Table()[i];
    const tools::Model model = ModelOf(i);
    EXPECT_EQ(row.docks, tools::UnlockedDocksFor(n)) << "level " << n;
    EXPECT_EQ(tools::RateGreedy(model).percent(), row.greedy) << "level " << n;
    EXPECT_EQ(tools::RateCareful(model).percent(), row.careful) << "level " << n;
    tools::SolveOptions options;
    options.maxStates = 60'000;
    const auto wins = [&](int docks) {
      return tools::Solve(tools::Model(tools::Board::FromLevel(levels[i], docks)), options).won();
    };
    EXPECT_TRUE(wins(row.docksNeeded)) << "level " << n;
    if (row.docksNeeded > 1) {
      EXPECT_FALSE(wins(row.docksNeeded - 1)) << "level " << n;
    }
  }
  // The pace player plays the real game, ten times a level, too slowly for the whole sample
  // here: it is held to its column on the first levels, small boards where the board's framing on
  // the phone decides the most.
  for (std::size_t i = 0; i < 9; ++i) {
    const std::string file =
        game::GameContent::DefaultAssetsDir() + "/levels/" + std::to_string(i + 1) + ".json";
    const std::string text = game::ReadTextFile(file).value_or("");
    EXPECT_EQ(tools::RatePace(text, static_cast<int>(i) + 1).percent(), Table()[i].pace)
        << "level " << i + 1;
  }
}

// A new board shape at least every ten levels, twenty shapes or more in all, and three-layer
// boards from about level 40 (none before 35, the first by 45).
TEST(BundledLevelSetTest, NewShapesKeepComing) {
  const auto& levels = Set().levels;
  std::set<std::set<std::tuple<int, int, int>>> seen;
  int lastNew = 0;
  int firstThreeLayers = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    if (seen.insert(Shape(levels[i])).second) {
      EXPECT_LE(n - lastNew, 10) << "new shape at level " << n;
      lastNew = n;
    }
    if (Layers(levels[i]) >= 3 && firstThreeLayers == 0) firstThreeLayers = n;
  }
  EXPECT_LE(static_cast<int>(levels.size()) - lastNew, 10);
  EXPECT_GE(seen.size(), 20u);
  EXPECT_GE(firstThreeLayers, 35);
  EXPECT_LE(firstThreeLayers, 45);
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
