// The solver on small levels whose answer is known by hand, each proven on the model and, where it
// is won, replayed on the real game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "game/solver/Solver.h"
#include "tests/support/GameFixture.h"
#include "tools/Difficulty.h"
#include "tools/LevelJob.h"
#include "tools/Replay.h"

using testing_support::GameFixture;

namespace {

// Two trays, one right above the other: the lower tray's four stacks are gray until the upper
// tray's four are played. Single plates, two to a target.
std::string TwoStoreys(const std::vector<int>& lower, const std::vector<int>& upper,
                       const std::vector<std::string>& targets) {
  std::vector<GameFixture::StackSpec> stacks;
  for (int c : lower) stacks.push_back({c, 1});
  for (int c : upper) stacks.push_back({c, 1});
  return GameFixture::LevelJson("2", 1, 2, {{0, 0, 0}, {0, 0.75f, 0}}, stacks, targets);
}

constexpr int kRed = 1, kGreen = 2, kBlue = 3, kYellow = 4;

tools::Model ModelOf(const std::string& text, int docks) {
  return tools::Model(
      tools::Board::FromLevel(game::ReadProcessedLevelData({"crafted.json", text}), docks));
}

tools::SolveOptions WithoutDocks() {
  tools::SolveOptions options;
  options.allowDocks = false;
  return options;
}

}  // namespace

// The reds lie under a tray of blues and greens: the blues and greens must wait in the two
// regular docks before the first target can be served.
TEST(SolverTest, ParksColoursInDocksWhenTheFirstTargetIsBuried) {
  const std::string level = TwoStoreys({kRed, kRed, kGreen, kGreen}, {kBlue, kBlue, kGreen, kGreen},
                                       {"Red", "Blue", "Green", "Green"});
  const tools::Model model = ModelOf(level, 3);
  const tools::Solution solution = tools::Solve(model);
  ASSERT_TRUE(solution.won());
  std::vector<int> firstFour(solution.taps.begin(), solution.taps.begin() + 4);
  std::sort(firstFour.begin(), firstFour.end());
  EXPECT_EQ(firstFour, (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(solution.waitedPlates, 4);
  EXPECT_EQ(tools::Solve(model, WithoutDocks()).verdict, tools::Solution::Verdict::NoWin);

  const tools::ReplayReport replay = tools::ReplayOnGame(level, 2, model, solution.taps);
  EXPECT_TRUE(replay.ok()) << (replay.disagreements.empty() ? "" : replay.disagreements.front());
}

// Three colours stand over the reds. With three docks the third colour can only go into the
// reserve, which loses; a fourth dock gives it a regular place.
TEST(SolverTest, ThreeColoursToParkNeedAFourthDock) {
  const std::string level =
      TwoStoreys({kRed, kRed, kBlue, kGreen}, {kBlue, kGreen, kYellow, kYellow},
                 {"Red", "Blue", "Green", "Yellow"});
  EXPECT_EQ(tools::Solve(ModelOf(level, 3)).verdict, tools::Solution::Verdict::NoWin);

  const tools::Model four = ModelOf(level, 4);
  const tools::Solution solution = tools::Solve(four);
  ASSERT_TRUE(solution.won());
  EXPECT_EQ(solution.waitedPlates, 4);
  const tools::ReplayReport replay = tools::ReplayOnGame(level, 4, four, solution.taps);
  EXPECT_TRUE(replay.ok()) << (replay.disagreements.empty() ? "" : replay.disagreements.front());
}

// One open tray, blue in the corners 0 and 3, red in places 1 and 2. Shown, the reds serve the
// first target straight away; hidden, a red opens only when a blue beside it is played, and that
// blue has to wait in a dock.
TEST(SolverTest, HiddenStacksMakeTheDocksNecessary) {
  const auto level = [](bool hidden) {
    return GameFixture::LevelJson("2", 1, 2, {{0, 0, 0}},
                                  {{kBlue, 1}, {kRed, 1, hidden}, {kRed, 1, hidden}, {kBlue, 1}},
                                  {"Red", "Blue"});
  };
  EXPECT_TRUE(tools::Solve(ModelOf(level(false), 3), WithoutDocks()).won());
  EXPECT_EQ(tools::Solve(ModelOf(level(true), 3), WithoutDocks()).verdict,
            tools::Solution::Verdict::NoWin);

  const tools::Model model = ModelOf(level(true), 3);
  const tools::Solution solution = tools::Solve(model);
  ASSERT_TRUE(solution.won());
  EXPECT_EQ(solution.waitedPlates, 1);
  const tools::ReplayReport replay = tools::ReplayOnGame(level(true), 2, model, solution.taps);
  EXPECT_TRUE(replay.ok()) << (replay.disagreements.empty() ? "" : replay.disagreements.front());
}

// With three docks the level of the test above is lost by the reserve dock whatever order the
// upper tray is played in: every one of the 24 orders loses on the model, every plausible player
// loses, and the game loses the same way.
TEST(SolverTest, LostByTheReserveDockInEveryOrder) {
  const std::string level =
      TwoStoreys({kRed, kRed, kBlue, kGreen}, {kBlue, kGreen, kYellow, kYellow},
                 {"Red", "Blue", "Green", "Yellow"});
  const tools::Model model = ModelOf(level, 3);
  std::vector<int> order{4, 5, 6, 7};
  std::vector<int> losing;
  int orders = 0;
  do {
    tools::State state = model.Start();
    std::size_t taps = 0;
    for (int stack : order) {
      model.Tap(state, stack);
      ++taps;
      if (state.result != tools::Result::Playing) break;
    }
    EXPECT_EQ(state.result, tools::Result::Lost) << "order starting " << order[0] << order[1];
    if (losing.empty()) losing.assign(order.begin(), order.begin() + static_cast<long>(taps));
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 24);
  EXPECT_EQ(tools::RateDifficulty(model, 50).figure, 100);

  const tools::ReplayReport replay = tools::ReplayOnGame(level, 2, model, losing);
  EXPECT_TRUE(replay.disagreements.empty()) << replay.disagreements.front();
  EXPECT_TRUE(replay.lost);
  EXPECT_FALSE(replay.won);
}

// Split into steps of any size, the search visits the same states and answers alike: the hint
// spreads it over frames by states or by time, and a frame's budget must not change its answer.
TEST(SolverTest, TheAnswerIsTheSameHoweverTheSearchIsSplit) {
  int won = 0, noWin = 0;
  for (int level : {12, 50, 150, 250}) {
    const std::string file =
        game::GameContent::DefaultAssetsDir() + "/levels/" + std::to_string(level) + ".json";
    const auto text = game::ReadTextFile(file);
    ASSERT_TRUE(text.has_value()) << file;
    const tools::Model model(tools::Board::FromLevel(game::ReadProcessedLevelData({file, *text}),
                                                     tools::UnlockedDocksFor(level)));
    std::vector<tools::State> boards{model.Start()};
    for (const tools::State& state :
         game::solver::RandomPlayout(model, static_cast<std::uint32_t>(level), 12))
      boards.push_back(state);
    for (std::size_t b = 0; b < boards.size(); b += 4) {
      SCOPED_TRACE("level " + std::to_string(level) + " board " + std::to_string(b));
      tools::SolveOptions options;
      options.maxStates = 250'000;
      const tools::Solution whole = tools::Solve(model, boards[b], options);
      won += whole.won();
      noWin += whole.verdict == tools::Solution::Verdict::NoWin;
      for (std::uint64_t budget : {1u, 7u, 16u, 1500u}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        game::solver::SolveInSteps search(model, boards[b], options);
        std::uint64_t steps = 0;
        while (!search.Step(budget)) {
          ++steps;
          ASSERT_EQ(search.solution().states, steps * budget) << "a step visits its budget";
        }
        EXPECT_EQ(search.solution().verdict, whole.verdict);
        EXPECT_EQ(search.solution().taps, whole.taps);
        EXPECT_EQ(search.solution().states, whole.states);
      }
    }
  }
  EXPECT_GT(won, 0);
  EXPECT_GT(noWin, 0) << "the sample holds no board the search proves lost";
}
