// The generator and its recipe: what it makes is proven, needs its docks, comes out the same from
// the same seed, and a recipe with a mistake is refused with the key path of the mistake.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/content/BoardRules.h"
#include "game/content/LevelCheck.h"
#include "game/content/LevelFiles.h"
#include "tools/Generator.h"
#include "tools/LevelJob.h"
#include "tools/Recipe.h"

namespace {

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

TEST(GeneratorTest, MakesAProvenLevelThatNeedsItsDocks) {
  std::string why;
  const auto made = tools::GenerateLevel(MidSized(), &why);
  ASSERT_TRUE(made) << why;
  EXPECT_TRUE(made->proof.proven());
  EXPECT_EQ(made->proof.docks, 5);
  EXPECT_GT(made->proof.solution.waitedPlates, 0);

  const tools::Model model(tools::Board::FromLevel(made->level, 5));
  tools::SolveOptions straight;
  straight.allowDocks = false;
  EXPECT_EQ(tools::Solve(model, straight).verdict, tools::Solution::Verdict::NoWin);

  const game::LevelCheckResult check = game::CheckLevel(made->level, tools::BundledPalette());
  EXPECT_TRUE(check.sound());
  EXPECT_TRUE(check.warnings.empty()) << check.warnings.front().Text();
  EXPECT_EQ(game::TwinPairStarts(made->level.allPlates).size(), 1u);
}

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
  game::ProcessedLevelData level;
  level.levelNumber = "9";
  level.stackSize = 1;
  level.matchQuantity = 1;
  level.allTrays = tools::LayOutTrays(GetParam().layers);
  for (std::size_t i = 0; i < level.allTrays.size() * 4; ++i) {
    level.allPlates.push_back({game::ColorType::Red, 1, false, false});
    level.allTargets.push_back({"Red", 1});
  }
  const game::LevelCheckResult check = game::CheckLevel(level, tools::BundledPalette());
  EXPECT_TRUE(check.sound());
  EXPECT_TRUE(check.warnings.empty()) << check.warnings.front().Text();
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LayOutTraysTest,
    ::testing::Values(LayoutCase{"OneTrayUnderCorners", {{2, 2}, {1, 1}}},
                      LayoutCase{"JunctionRow", {{4, 2}, {3, 1}}},
                      LayoutCase{"ThreeLayers", {{3, 2}, {2, 1}, {1, 1}}},
                      LayoutCase{"TwoStoreys", {{4, 2}, {4, 2, 0.0f, 0.0f}}},
                      LayoutCase{"HalfOffsetColumns", {{3, 1}, {3, 1, 1.0f, 0.0f}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

struct RecipeCase {
  std::string name;
  std::string text;
  std::string error;  // a part of the message, with its key path
  // GoogleTest prints the case by its name, not its bytes.
  friend void PrintTo(const RecipeCase& c, std::ostream* os) { *os << c.name; }
};

class RecipeTest : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(RecipeTest, RefusesWithTheKeyPath) {
  try {
    tools::ReadRecipe("recipe.json", GetParam().text);
    FAIL() << "read without an error";
  } catch (const tools::RecipeError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().error), std::string::npos) << error.what();
  }
}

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
        RecipeCase{"DifficultyUpsideDown", R"({"levels": [{"file": 1, "difficulty": [50, 10]}]})",
                   "levels[0].difficulty[1]: 10 is outside 50 to 100"}),
    [](const ::testing::TestParamInfo<RecipeCase>& info) { return info.param.name; });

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
  EXPECT_EQ(entries[1].spec.levelNumber, 2);
}
