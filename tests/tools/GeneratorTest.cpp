// The generator and its recipe: what it makes is proven, needs its docks, comes out the same from
// the same seed, boards of three rows and three layers are laid out, options no board can meet are
// refused naming the option, a missed range says what was reached, and a recipe with a mistake is
// refused with the key path of the mistake.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/content/BoardRules.h"
#include "game/content/LevelCheck.h"
#include "game/content/LevelFiles.h"
#include "tools/Generator.h"
#include "tools/LevelJob.h"
#include "tools/Recipe.h"

namespace {

// Shared starting point of the generator tests, returned by value so that each can change its own
// copy. The two layers of 3 by 2 make 12 trays, which at four stacks a tray is 48 stacks. Several
// assertions rest on these numbers: the 5 docks go with level 30, the single twin pair with
// `twins`, and the seed test needs any seed but 3 for its second file. Change a value here and
// those must be looked at again.
tools::GenerateSpec MidSized() {
  tools::GenerateSpec spec;
  spec.name = "30";
  spec.levelNumber = 30;
  spec.layers = {{3, 2}, {3, 2, 0.0f, 0.0f}};
  spec.colors = 4;
  spec.mysteryStacks = 1;
  spec.mysteryTrays = 1;
  spec.twins = 1;
  spec.early = spec.window = 1000;
  spec.attempts = 200;
  spec.playouts = 40;
  spec.seed = 3;
  return spec;
}

}  // namespace

// Takes the proof that comes with the level first, then checks it from outside by solving the
// finished level again and passing it through the level checker.
TEST(GeneratorTest, MakesAProvenLevelThatNeedsItsDocks) {
  std::string why;
  const auto made = tools::GenerateLevel(MidSized(), &why);
  ASSERT_TRUE(made) << why;
  EXPECT_TRUE(made->proof.proven());
  EXPECT_EQ(made->proof.docks, 5);
  // That this solution parked plates does not show that it had to; another order of taps might
  // have won without docks. The solve below settles that.
  EXPECT_GT(made->proof.solution.waitedPlates, 0);

  // The model is built from the finished level, not from the spec, with the same 5 docks the proof
  // reports, so both speak of the same board.
  const tools::Model model(tools::Board::FromLevel(made->level, 5));
  tools::SolveOptions straight;
  straight.allowDocks = false;
  EXPECT_EQ(tools::Solve(model, straight).verdict, tools::Solution::Verdict::NoWin);

  const game::LevelCheckResult check = game::CheckLevel(made->level, tools::BundledPalette());
  EXPECT_TRUE(check.sound());
  // GoogleTest evaluates the streamed message only when the expectation fails, so `front()` is
  // reached only when there is a warning to print.
  EXPECT_TRUE(check.warnings.empty()) << check.warnings.front().Text();
  EXPECT_EQ(game::TwinPairStarts(made->level.allPlates).size(), 1u);
}

// Compares the file text rather than the parsed level, so a change in layout or number formatting
// between two runs would fail too. The third spec differs from the first in its seed alone, which
// shows that the seed really reaches the result.
TEST(GeneratorTest, TheSameSeedMakesTheSameFile) {
  const auto first = tools::GenerateLevel(MidSized());
  const auto second = tools::GenerateLevel(MidSized());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->text, second->text);
  tools::GenerateSpec other = MidSized();
  other.seed = 4;
  const auto third = tools::GenerateLevel(other);
  ASSERT_TRUE(third);
  EXPECT_NE(first->text, third->text);
}

// One board to lay out. The name also becomes the suffix of the test's name, so it must be unique
// in the list and hold only letters, digits and underscores.
struct LayoutCase {
  std::string name;
  std::vector<tools::LayerSpec> layers;
  // GoogleTest prints the case by its name, not its bytes.
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class LayOutTraysTest : public ::testing::TestWithParam<LayoutCase> {};

// Whatever the layers, the covering trays are listed close enough after what they cover for the
// five-tray re-check, so the checker has nothing to warn about.
TEST_P(LayOutTraysTest, CoversFollowWhatTheyCover) {
  // A board filled by hand around the laid-out trays, kept so plain that only the layout can upset
  // the checker: one colour, stacks of one plate and a match quantity of 1.
  game::ProcessedLevelData level;
  level.levelNumber = "9";
  level.stackSize = 1;
  level.matchQuantity = 1;
  level.allTrays = tools::LayOutTrays(GetParam().layers);
  // Four stacks a tray, each with its own target, so supply and demand balance whatever the
  // layers. For layers of 2 by 2 and 1 by 1 that is 5 trays, 20 red stacks and 20 red targets.
  for (std::size_t i = 0; i < level.allTrays.size() * 4; ++i) {
    level.allPlates.push_back({game::ColorType::Red, 1, false, false});
    level.allTargets.push_back({"Red", 1});
  }
  // With no trays the loop above adds no stacks either, and the check would be judging an empty
  // board, so the test stops here.
  ASSERT_FALSE(level.allTrays.empty());
  const game::LevelCheckResult check = game::CheckLevel(level, tools::BundledPalette());
  EXPECT_TRUE(check.sound());
  EXPECT_TRUE(check.warnings.empty()) << check.warnings.front().Text();
}

// Shapes that have a valid listing. Some close relatives do not: 2 by 3 over 3 by 3 is listed
// here, while 2 by 2 over 3 by 3 is among the refusals further down. A new shape belongs in one
// list or the other.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayOutTraysTest,
    ::testing::Values(LayoutCase{"OneTrayUnderCorners", {{2, 2}, {1, 1}}},
                      LayoutCase{"JunctionRow", {{4, 2}, {3, 1}}},
                      LayoutCase{"ThreeLayers", {{3, 2}, {2, 1}, {1, 1}}},
                      LayoutCase{"TwoStoreys", {{4, 2}, {4, 2, 0.0f, 0.0f}}},
                      LayoutCase{"HalfOffsetColumns", {{3, 1}, {3, 1, 1.0f, 0.0f}}},
                      LayoutCase{"ThreeRows", {{3, 3}, {3, 2}}},
                      LayoutCase{"ThreeRowsUnderColumns", {{3, 3}, {2, 3}}},
                      LayoutCase{"FourByThree", {{4, 3}, {4, 2}}},
                      LayoutCase{"ThreeLayersOfThreeRows", {{3, 3}, {3, 2}, {3, 1}}},
                      LayoutCase{"ThreeLayersOfColumns", {{3, 3}, {2, 3}, {1, 3}}},
                      LayoutCase{"ThreeLayersStacked", {{3, 2}, {3, 2, 0.0f, 0.0f}, {2, 2}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Boards of three rows and of three layers come out proven, with stacks of several sizes.
TEST(GeneratorTest, MakesThreeRowAndThreeLayerBoards) {
  struct Case {
    const char* name;
    std::vector<tools::LayerSpec> layers;
    int colors;
  };
  for (const Case& c :
       {Case{"3x3,3x2", {{3, 3}, {3, 2}}, 6}, Case{"3x2,2x2,1x2", {{3, 2}, {2, 2}, {1, 2}}, 5}}) {
    // Mystery pieces, the twin pair and the seed stay as in the shared spec, so these larger
    // shapes are made with the special pieces on them.
    tools::GenerateSpec spec = MidSized();
    spec.layers = c.layers;
    spec.colors = c.colors;
    spec.minPlates = 2;
    spec.maxPlates = 4;
    std::string why;
    const auto made = tools::GenerateLevel(spec, &why);
    ASSERT_TRUE(made) << c.name << ": " << why;
    EXPECT_TRUE(made->proof.proven()) << c.name;
    EXPECT_TRUE(made->proof.warnings.empty()) << c.name;
    // Counts distinct heights by exact float value, which works as long as the trays of one layer
    // share the very same y. The board of three layers must give exactly 3.
    std::set<float> heights;
    std::set<int> plates;
    for (const auto& t : made->level.allTrays) heights.insert(t.position.y);
    for (const auto& p : made->level.allPlates) plates.insert(p.stackSize);
    EXPECT_EQ(heights.size(), c.layers.size()) << c.name;
    // The three plate checks work together: sizes {2, 3} pass, {3} fails for lack of variety, and
    // {2, 5} fails on the upper bound.
    EXPECT_GT(plates.size(), 1u) << c.name;
    EXPECT_GE(*plates.begin(), 2) << c.name;
    EXPECT_LE(*plates.rbegin(), 4) << c.name;
  }
}

// One spec that must be turned down. `change` edits the spec in place, `key` must match the
// reported option exactly, and `reason` need only occur somewhere in the message.
struct RefusalCase {
  std::string name;
  std::vector<tools::LayerSpec> layers;
  std::function<void(tools::GenerateSpec&)> change;
  std::string key;
  std::string reason;  // a part of it
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// What no board can meet is refused before any attempt, naming the field and the reason.
TEST_P(RefusalTest, NamesTheOptionAndTheReason) {
  const RefusalCase& c = GetParam();
  // Everything a case does not set keeps its default. The defaults must therefore be acceptable
  // for the case's layers, or another option would be reported in place of the expected key.
  tools::GenerateSpec spec;
  spec.levelNumber = 30;
  spec.layers = c.layers;
  // Runs last so that a case can override what was set above, as the docks case does with the
  // level number.
  c.change(spec);
  tools::GenerateError error;
  EXPECT_FALSE(tools::GenerateLevel(spec, &error));
  // Separates options turned down up front from a search that ran and missed its range, where this
  // flag is false.
  EXPECT_TRUE(error.refused);
  EXPECT_EQ(error.key, c.key);
  EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
}

// The figures follow from four stacks a tray. Layers 3 by 2 and 2 by 1 give 8 trays and 32 stacks:
// 30 pairs would need 60, and even 16 pairs, which would fit exactly, exceed the limit of 8. Of
// the 8 trays at most 7 may be closed, so one stays open. Layers 2 by 2 and 2 by 1 give 24 stacks
// in 6 trays, of which 18 may be hidden, as many as leave one visible per tray.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusalTest,
    ::testing::Values(RefusalCase{"TwinsBeyondTheStacks",
                                  {{3, 2}, {2, 1}},
                                  [](auto& s) { s.twins = 30; },
                                  "twins",
                                  "30 pairs take 60 stacks; this board of 32 stacks"},
                      RefusalCase{"AllStacksTwins",
                                  {{3, 2}, {2, 1}},
                                  [](auto& s) { s.twins = 16; },
                                  "twins",
                                  "takes at most 8 pairs"},
                      RefusalCase{"MysteryStacksBeyondTheStacks",
                                  {{2, 2}, {2, 1}},
                                  [](auto& s) { s.mysteryStacks = 99; },
                                  "mysteryStacks",
                                  "99 asked; this board of 24 stacks in 6 trays hides at most 18"},
                      RefusalCase{"MysteryTraysOnASmallBoard",
                                  {{2, 2}},
                                  [](auto& s) { s.mysteryTrays = 1; },
                                  "mysteryTrays",
                                  "four trays or fewer"},
                      RefusalCase{"EveryTrayClosed",
                                  {{3, 2}, {2, 1}},
                                  [](auto& s) { s.mysteryTrays = 8; },
                                  "mysteryTrays",
                                  "closes at most 7"},
                      RefusalCase{"CornersOfThreeRows",
                                  {{3, 3}, {2, 2}},
                                  [](auto&) {},
                                  "layers",
                                  "no listing of these trays"},
                      RefusalCase{"CornersOfFourByThree",
                                  {{4, 3}, {3, 2}},
                                  [](auto&) {},
                                  "layers",
                                  "no listing of these trays"},
                      RefusalCase{"CornersUnderAThirdLayer",
                                  {{3, 3}, {2, 2}, {1, 1}},
                                  [](auto&) {},
                                  "layers",
                                  "no listing of these trays"},
                      RefusalCase{"FourLayers",
                                  {{2, 2}, {1, 1}, {1, 1, 0, 0}, {1, 1, 0, 0}},
                                  [](auto&) {},
                                  "layers",
                                  "at most three"},
                      RefusalCase{"MoreColoursThanTargets",
                                  {{1, 1}},
                                  [](auto& s) { s.colors = 5; },
                                  "colors",
                                  "5 colours need at least as many targets"},
                      RefusalCase{"PlatesOutOfRange",
                                  {{2, 1}},
                                  [](auto& s) { s.minPlates = 2, s.maxPlates = 7; },
                                  "plates",
                                  "within 1 to 6"},
                      RefusalCase{"MoreDocksThanTheLevelHas",
                                  {{2, 1}},
                                  [](auto& s) {
                                    // Replaces the 30 set by the test body, since the number of
                                    // docks depends on the level: 4 are asked where level 3 has 3.
                                    s.levelNumber = 3;
                                    s.docksNeeded = 4;
                                  },
                                  "docksNeeded",
                                  "level 3 has 3"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// A range no attempt reaches is an error giving the closest figure, after the attempts and the
// climb; nothing is made.
TEST(GeneratorTest, AMissedRangeSaysWhatWasReached) {
  // Valid options with a range this board is not expected to reach, so the search itself has to
  // give up. Ten attempts instead of 200 keep it short.
  tools::GenerateSpec spec = MidSized();
  spec.attempts = 10;
  spec.climb = 5;
  spec.minDifficulty = 0;
  spec.maxDifficulty = 2;
  tools::GenerateError error;
  EXPECT_FALSE(tools::GenerateLevel(spec, &error));
  EXPECT_FALSE(error.refused);
  EXPECT_EQ(error.key, "difficulty");
  // The figure reached is left out of the match, so only the wording and the wanted range are
  // fixed.
  EXPECT_NE(error.reason.find("reached difficulty "), std::string::npos) << error.reason;
  EXPECT_NE(error.reason.find("(wanted 0-2)"), std::string::npos) << error.reason;
}

struct RecipeCase {
  std::string name;
  std::string text;
  std::string error;  // a part of the message, with its key path
  // GoogleTest prints the case by its name, not its bytes.
  friend void PrintTo(const RecipeCase& c, std::ostream* os) { *os << c.name; }
};

class RecipeTest : public ::testing::TestWithParam<RecipeCase> {};

// Only a RecipeError counts as a refusal. Another exception type is not caught here, and
// GoogleTest reports it as a failure of the test.
TEST_P(RecipeTest, RefusesWithTheKeyPath) {
  try {
    tools::ReadRecipe("recipe.json", GetParam().text);
    // Reached only if the recipe was accepted; without it a mistake that goes unnoticed would
    // pass.
    FAIL() << "read without an error";
  } catch (const tools::RecipeError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().error), std::string::npos) << error.what();
  }
}

// Key paths count entries from 0 while file numbers start at 1, so the first entry is `levels[0]`
// and must have file 1. In a pair the first value becomes the lower limit of the second: [50, 120]
// is reported as outside 50 to 100, and so is the 10 in [50, 10]. The rack case multiplies 5 by 5
// to get 25, one above 24, and is reported under `defaults`, where both values stand.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, RecipeTest,
    ::testing::Values(
        RecipeCase{"NotJson", "{", "recipe.json: not JSON"},
        RecipeCase{"NoLevels", R"({"defaults": {}})", "recipe.json: levels: expected a list"},
        RecipeCase{"UnknownKey", R"({"levels": [{"file": 1, "colour": 3}]})",
                   "levels[0].colour: not a recipe key"},
        RecipeCase{"FilesOutOfOrder", R"({"levels": [{"file": 2}]})", "levels[0].file: expected 1"},
        RecipeCase{"BadLayer", R"({"levels": [{"file": 1, "layers": [[2, 2], [1]]}]})",
                   "levels[0].layers[1]: expected [cols, rows]"},
        RecipeCase{"TooManyColours", R"({"levels": [{"file": 1, "colors": 11}]})",
                   "levels[0].colors: 11 is outside 1 to 10"},
        RecipeCase{"TargetLargerThanTheRack",
                   R"({"defaults": {"stackSize": 5, "matchQuantity": 5}, "levels": [{"file": 1}]})",
                   "defaults: stackSize x matchQuantity is above the rack's 24 slots"},
        RecipeCase{"PlatesOutOfRange", R"({"levels": [{"file": 1, "plates": [0, 3]}]})",
                   "levels[0].plates[0]: 0 is outside 1 to 6"},
        RecipeCase{"WinRateAboveAHundred", R"({"levels": [{"file": 1, "carefulWins": [50, 120]}]})",
                   "levels[0].carefulWins[1]: 120 is outside 50 to 100"},
        RecipeCase{"DifficultyUpsideDown", R"({"levels": [{"file": 1, "difficulty": [50, 10]}]})",
                   "levels[0].difficulty[1]: 10 is outside 50 to 100"}),
    [](const ::testing::TestParamInfo<RecipeCase>& info) { return info.param.name; });

// The first entry gives only its file number and inherits the rest; the second overrides name and
// colours but still takes its stack size from the defaults.
TEST(RecipeTest, EntriesTakeTheDefaultsAndTheirFileNumberAsName) {
  const auto entries = tools::ReadRecipe(
      "recipe.json",
      R"({"defaults": {"colors": 4, "stackSize": 2}, "levels": [{"file": 1}, {"file": 2, "name": "2a", "colors": 5}]})");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].spec.name, "1");
  EXPECT_EQ(entries[0].spec.colors, 4);
  EXPECT_EQ(entries[1].spec.name, "2a");
  EXPECT_EQ(entries[1].spec.colors, 5);
  EXPECT_EQ(entries[1].spec.stackSize, 2);
  // The level number comes from `file`, not from the name, which here is "2a".
  EXPECT_EQ(entries[1].spec.levelNumber, 2);
}
