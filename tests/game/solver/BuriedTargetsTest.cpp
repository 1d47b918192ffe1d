// Dropping the boards whose current target is buried changes what a search visits, never what it
// answers: on bundled boards, won and lost, with mystery stacks and trays and twins, the hint's
// search (which drops them) answers as the plain search does, with the same winning order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "game/solver/Solver.h"

using game::solver::Solution;

// Levels, with the docks their number unlocks, whose random playouts reach boards the test drops,
// some of them with no winning order left: 7 and 54 plain stacks, 19 mystery stacks, 33 and 76
// twins and mystery trays, 86 and 150 larger boards with all three.
TEST(BuriedTargetsTest, DroppingBuriedTargetsKeepsEveryVerdictAndWinningOrder) {
  int noWin = 0, dropped = 0;
  const struct {
    int level, docks;
  } kLevels[] = {{7, 4}, {19, 5}, {33, 5}, {54, 5}, {76, 5}, {86, 5}, {150, 5}};
  for (const auto [level, docks] : kLevels) {
    const std::string file =
        game::GameContent::DefaultAssetsDir() + "/levels/" + std::to_string(level) + ".json";
    const auto text = game::ReadTextFile(file);
    ASSERT_TRUE(text.has_value()) << file;
    const game::solver::Model model(
        game::solver::Board::FromLevel(game::ReadProcessedLevelData({file, *text}), docks));
    std::vector<game::solver::State> boards{model.Start()};
    for (const auto& state :
         game::solver::RandomPlayout(model, static_cast<std::uint32_t>(level), 12))
      boards.push_back(state);
    for (std::size_t b = 0; b < boards.size(); ++b) {
      SCOPED_TRACE("level " + std::to_string(level) + " board " + std::to_string(b));
      game::solver::SolveOptions options;
      options.maxStates = 250'000;
      const Solution plain = game::solver::Solve(model, boards[b], options);
      ASSERT_NE(plain.verdict, Solution::Verdict::GaveUp);
      options.pruneBuriedTargets = true;
      const Solution pruned = game::solver::Solve(model, boards[b], options);
      EXPECT_EQ(pruned.verdict, plain.verdict);
      EXPECT_EQ(pruned.taps, plain.taps);
      EXPECT_LE(pruned.states, plain.states);
      noWin += plain.verdict == Solution::Verdict::NoWin;
      dropped += pruned.states < plain.states;
    }
  }
  EXPECT_GT(noWin, 0) << "the sample holds no board without a winning order";
  EXPECT_GT(dropped, 0) << "the sample holds no board the test drops";
}
