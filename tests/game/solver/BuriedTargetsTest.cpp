// The hint's prunes change what a search visits, never what it answers: on bundled boards, won and
// lost, with mystery stacks and trays and twins, the hint's search (dropping the boards whose next
// targets are buried, counting boards that differ only in their docks' order as one) answers as
// the plain search does, with the same winning order, and that order wins when played.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "game/solver/Solver.h"

using game::solver::Solution;
using game::solver::SolveOptions;

namespace {

struct Prunes {
  const char* name;
  bool buried, docks;
};
constexpr Prunes kPrunes[] = {
    {"buried targets", true, false}, {"dock orders", false, true}, {"both", true, true}};

// Compares every prune with the plain search on the level's start and the boards of its random
// playout (boards [from, to) of them, the start being 0); adds up the boards without a winning
// order and those on which some prune visited fewer states.
void ExpectSameAnswers(int level, int docks, std::size_t from, std::size_t to, int& noWin,
                       int& cut) {
  const std::string file =
      game::GameContent::DefaultAssetsDir() + "/levels/" + std::to_string(level) + ".json";
  const auto text = game::ReadTextFile(file);
  ASSERT_TRUE(text.has_value()) << file;
  const game::solver::Model model(
      game::solver::Board::FromLevel(game::ReadProcessedLevelData({file, *text}), docks));
  std::vector<game::solver::State> states{model.Start()};
  for (const auto& state :
       game::solver::RandomPlayout(model, static_cast<std::uint32_t>(level), 12))
    states.push_back(state);
  for (std::size_t b = from; b < std::min(states.size(), to); ++b) {
    SCOPED_TRACE("level " + std::to_string(level) + " board " + std::to_string(b));
    SolveOptions options;
    options.maxStates = 250'000;
    const Solution plain = game::solver::Solve(model, states[b], options);
    ASSERT_NE(plain.verdict, Solution::Verdict::GaveUp);
    noWin += plain.verdict == Solution::Verdict::NoWin;
    bool fewer = false;
    for (const Prunes& prunes : kPrunes) {
      SCOPED_TRACE(prunes.name);
      options.pruneBuriedTargets = prunes.buried;
      options.mergeDockOrders = prunes.docks;
      const Solution pruned = game::solver::Solve(model, states[b], options);
      EXPECT_EQ(pruned.verdict, plain.verdict);
      EXPECT_EQ(pruned.taps, plain.taps);
      if (pruned.won()) {
        EXPECT_EQ(game::solver::PlayTapsFrom(model, states[b], pruned.taps),
                  game::solver::Result::Won);
      }
      EXPECT_LE(pruned.states, plain.states);
      fewer = fewer || pruned.states < plain.states;
    }
    cut += fewer;
  }
}

}  // namespace

// Levels, with the docks their number unlocks, whose random playouts reach boards the prunes cut,
// some of them with no winning order left: 7 and 54 plain stacks, 19 mystery stacks, 33 and 76
// twins and mystery trays, 86 and 150 larger boards with all three.
TEST(BuriedTargetsTest, PrunesKeepEveryVerdictAndWinningOrder) {
  int noWin = 0, cut = 0;
  const struct {
    int level, docks;
  } kLevels[] = {{7, 4}, {19, 5}, {33, 5}, {54, 5}, {76, 5}, {86, 5}, {150, 5}};
  for (const auto [level, docks] : kLevels) ExpectSameAnswers(level, docks, 0, 13, noWin, cut);
  EXPECT_GT(noWin, 0) << "the sample holds no board without a winning order";
  EXPECT_GT(cut, 0) << "the sample holds no board the prunes cut";
}

// Among the boards that cost the hint most, two the plain search finishes in a test's time: level
// 138 after six random taps has no winning order left, though the first target is at hand; level
// 278 after seven (twins, mystery stacks and trays, 64 stacks) wins some twenty thousand states
// into the plain search.
TEST(BuriedTargetsTest, PrunesKeepTheAnswersOnTheHardestBoards) {
  int noWin = 0, cut = 0;
  ExpectSameAnswers(138, 5, 6, 7, noWin, cut);
  ExpectSameAnswers(278, 5, 7, 8, noWin, cut);
  EXPECT_EQ(noWin, 1);
  EXPECT_EQ(cut, 2);
}
