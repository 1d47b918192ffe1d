// The model against the real game off the winning path: seeded plausible plays of bundled levels
// (mystery stacks, mystery trays, twins, three and five docks, three layers, stacks of one to six
// plates), mostly ending in a loss, replayed tap by tap on the game. Every state at rest and the
// end (won, lost by the reserve dock, by the delayed check or by a board with no move left) must
// be the same.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "tests/support/GameFixture.h"
#include "tools/LevelJob.h"
#include "tools/Replay.h"

namespace {

constexpr int kRed = 1, kBlue = 3;

struct PlayCase {
  std::string name;
  int level;
  std::uint64_t seed;
  // GoogleTest prints the case by its name, not its bytes.
  friend void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }
};

// Random taps a touch can reach whose plates all find a place.
std::vector<int> RandomPlay(const tools::Model& model, std::uint64_t seed, tools::Result& end) {
  std::uint64_t rng = seed * 0x9e3779b97f4a7c15ull + 1;
  tools::State state = model.Start();
  std::vector<int> taps;
  while (state.result == tools::Result::Playing) {
    std::vector<std::pair<int, tools::State>> moves;
    for (int stack : model.Tappable(state)) {
      tools::State after = state;
      const tools::TapOutcome outcome = model.Tap(after, stack);
      if (outcome.accepted && outcome.complete) moves.emplace_back(stack, after);
    }
    if (moves.empty()) break;
    rng ^= rng << 13;
    rng ^= rng >> 7;
    rng ^= rng << 17;
    const auto& pick = moves[rng % moves.size()];
    taps.push_back(pick.first);
    state = pick.second;
  }
  end = state.result;
  return taps;
}

class ModelAgreementTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(ModelAgreementTest, TheGamePlaysAsTheModelSays) {
  const PlayCase& c = GetParam();
  const std::string file =
      game::GameContent::DefaultAssetsDir() + "/levels/" + std::to_string(c.level) + ".json";
  const std::string text = game::ReadTextFile(file).value_or("");
  ASSERT_FALSE(text.empty()) << file;
  const tools::Model model(tools::Board::FromLevel(game::ReadProcessedLevelData({file, text}),
                                                   tools::UnlockedDocksFor(c.level)));
  tools::Result end = tools::Result::Playing;
  const std::vector<int> taps = RandomPlay(model, c.seed, end);
  ASSERT_FALSE(taps.empty());
  const tools::ReplayReport replay = tools::ReplayOnGame(text, c.level, model, taps);
  EXPECT_TRUE(replay.disagreements.empty()) << replay.disagreements.front();
  EXPECT_EQ(replay.lost, end == tools::Result::Lost);
  EXPECT_EQ(replay.won, end == tools::Result::Won);
}

// A stack of twelve Blue plates, one to a target, tapped while a Red waits in a dock: the plates
// that find no place stay standing, and the model taps the same number again for them. The
// replay taps through the script runner's numbering, so it reaches those plates too and the game
// agrees at every rest, up to the win.
TEST(ModelAgreementPartWayTest, TheReplayReachesThePlatesAPartWayTapLeftStanding) {
  std::vector<std::string> targets(13, "Blue");
  targets.insert(targets.end(), {"Red", "Red"});
  const std::string text = testing_support::GameFixture::LevelJson(
      "2", 1, 1, {{0, 0, 0}}, {{kBlue, 12}, {kRed, 1}, {kRed, 1}, {kBlue, 1}}, targets);
  const tools::Model model(tools::Board::FromLevel(
      game::ReadProcessedLevelData({"part-way.json", text}), tools::UnlockedDocksFor(2)));
  const std::vector<int> taps = {1, 0, 0, 2, 3};
  tools::State state = model.Start();
  int partWay = 0;
  for (int stack : taps) {
    const tools::TapOutcome outcome = model.Tap(state, stack);
    ASSERT_TRUE(outcome.accepted) << stack;
    partWay += outcome.complete ? 0 : 1;
  }
  ASSERT_EQ(state.result, tools::Result::Won);
  ASSERT_GT(partWay, 0) << "the board makes a part-way placement";

  const tools::ReplayReport replay = tools::ReplayOnGame(text, 2, model, taps);
  EXPECT_TRUE(replay.disagreements.empty()) << replay.disagreements.front();
  EXPECT_TRUE(replay.ok());
}

INSTANTIATE_TEST_SUITE_P(
    Plays, ModelAgreementTest,
    ::testing::Values(PlayCase{"ThreeDocks", 3, 1}, PlayCase{"ThreeDocksAgain", 2, 2},
                      PlayCase{"FourDocks", 5, 3}, PlayCase{"MysteryStacks", 8, 4},
                      PlayCase{"FiveDocksLargeAndHard", 12, 5},
                      PlayCase{"StacksOfTwoToFourPlates", 16, 6}, PlayCase{"MysteryTray", 20, 7},
                      PlayCase{"MysteryTrayAgain", 21, 8}, PlayCase{"Twins", 25, 9},
                      PlayCase{"ThreeLayers", 43, 10},
                      PlayCase{"TwoMysteryTraysAndStacksOfUpToSix", 130, 11},
                      PlayCase{"ThreeTwinPairsOnThreeLayers", 223, 12}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return info.param.name; });

}  // namespace
