// Choosing the level file, numbering the level and the ways to the next build, on the real
// headless scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/level/LevelManager.h"
#include "game/progress/UserProfileConstant.h"
#include "game/progress/UserProgressModel.h"
#include "game/ui/UIManager.h"
#include "tests/game/level/LevelTestSupport.h"

namespace level_tests {
namespace {

// n valid files; file k is named "k" (or "ka" when listed in `hard`).
std::vector<std::string> Numbered(int n, std::vector<int> hard = {}) {
  std::vector<std::string> files;
  for (int k = 1; k <= n; ++k) {
    bool isHard = std::find(hard.begin(), hard.end(), k) != hard.end();
    // The name given here is what a built level reports as levelInfo->levelNumber, so the tests
    // can tell which file was chosen.
    files.push_back(SmallLevel(std::to_string(k) + (isHard ? "a" : "")));
  }
  return files;
}

// Clears the board and builds the current level again, as the next-level control does after a win.
void NextBuild(GameFixture& f) {
  // The old board goes before LoadNewLevel chooses a file again. Past the last file that choice is
  // a fresh draw, so the level number can stay the same while the file changes.
  f.levels().RemoveItems();
  f.levels().LoadNewLevel();
  f.Frame();
}

TEST(LevelChoiceTest, LevelsUpToTheLastFileLoadTheirOwnFile) {
  // First, middle and last of seven files; level 7 sits on the boundary and must still not count
  // as recycled.
  for (int level : {1, 4, 7}) {
    SCOPED_TRACE(level);
    GameFixture f(Files(Numbered(7), level));
    f.Start();
    EXPECT_FALSE(f.levels().isRecycled);
    EXPECT_EQ(f.levels().currentLevelNumberCycled, level);
    EXPECT_EQ(f.levels().levelInfo->levelNumber, std::to_string(level));
  }
}

TEST(LevelChoiceTest, PastTheLastFileADrawNeverRepeatsThePreviousFile) {
  GameFixture f(Files(Numbered(4), 10));
  // Set before Start, because Start already makes the first choice and chosen[0] is checked
  // against the same lower bound.
  f.levels().recycledMinLevel = 2;
  f.Start();
  // Seeding after Start fixes the sixty draws below, so a failure can be repeated.
  engine::Random::InitState(12345);
  std::vector<int> chosen = {f.levels().currentLevelNumberCycled};
  for (int i = 0; i < 60; ++i) {
    NextBuild(f);
    chosen.push_back(f.levels().currentLevelNumberCycled);
  }
  std::set<int> seen;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(chosen[i], 2);
    EXPECT_LE(chosen[i], 4);
    if (i > 0) {
      EXPECT_NE(chosen[i], chosen[i - 1]);
    }
    seen.insert(chosen[i]);
  }
  // The plain draw leaves the last file out: with a minimum of 2 and four files it gives 2 or 3.
  // File 4 comes up only when 3 is drawn right after 3 and the choice moves on by one.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4})) << "the last file is reached through the repeat rule";
  EXPECT_TRUE(f.levels().isRecycled);
  EXPECT_EQ(f.levels().levelInfo->levelNumber, std::to_string(chosen.back()));
}

TEST(LevelChoiceTest, DrawingNineRightAfterNineGivesTenOfTen) {
  // A seed whose first draw from 1..9 is 9.
  std::uint64_t seed = 0;
  while (engine::SeededRandom(seed).Range(1, 10) != 9) ++seed;
  // Level 11 is one past the ten files, so the choice is a draw.
  GameFixture f(Files(Numbered(10), 11));
  f.Start();
  // Replaces whatever Start's own draw left here, so that the coming 9 counts as a repeat.
  f.levels().lastLevel = 9;
  f.levels().RemoveItems();
  // Seeded between the two steps that NextBuild would run together, because the loop above vouches
  // only for the first draw after seeding. Any draw in between would shift the sequence.
  engine::Random::InitState(seed);
  f.levels().LoadNewLevel();
  // Ten lies outside the drawn range 1..9, so it can only come from the repeat rule: 9 after 9
  // becomes 10.
  EXPECT_EQ(f.levels().currentLevelNumberCycled, 10);
  EXPECT_EQ(f.levels().lastLevel, 10);
  EXPECT_EQ(f.levels().levelInfo->levelNumber, "10");
}

// Past the last file a replay rebuilds the file just played; the next level must then be another.
TEST(LevelChoiceTest, PastTheLastFileTheLevelAfterAReplayIsAnotherFile) {
  GameFixture f(Files(Numbered(4), 10));
  f.Start();
  engine::Random::InitState(777);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    // A copy, not a reference, since it is compared again after two further builds.
    const std::string played = f.levels().levelInfo->levelNumber;
    game::UIManager::instance->ReplayCallback();
    // The replay does not build at once; this lets the pending build happen before the level is
    // read.
    f.Advance(0.1);
    ASSERT_EQ(f.levels().levelInfo->levelNumber, played) << "the replay rebuilt the same file";
    // If lastLevel did not follow the rebuilt file, the next draw would avoid the wrong one and
    // could give this file again.
    EXPECT_EQ(std::to_string(f.levels().lastLevel), played) << "the file to avoid is the one built";
    NextBuild(f);
    EXPECT_NE(f.levels().levelInfo->levelNumber, played);
  }
}

// With one file the rule against repeats cannot hold: moving on from 1 would ask for file 2, which
// is not there. The choice has to stay at 1, and the log must hold no complaint about a missing
// file.
TEST(LevelChoiceTest, WithASingleFileEveryLevelPastItPlaysThatFileAgain) {
  GameFixture f(Files(Numbered(1), 1));
  f.Start();
  EXPECT_EQ(f.levels().levelInfo->levelNumber, "1");
  for (int level = 2; level <= 4; ++level) {
    SCOPED_TRACE(level);
    // Moves the stored level on by one without playing; the loop variable only labels the trace.
    game::UserProgressModel::Instance().UpdateLevel(1);
    NextBuild(f);
    EXPECT_TRUE(f.levels().isRecycled);
    EXPECT_EQ(f.levels().currentLevelNumberCycled, 1);
    EXPECT_EQ(f.levels().levelInfo->levelNumber, "1");
    // SmallLevel has four stacks, so four plates show that the board was really built and not just
    // the number kept.
    EXPECT_EQ(f.levels().levelInfo->allPlates.size(), 4u);
    EXPECT_TRUE(f.levels().lastLoadError().empty()) << f.levels().lastLoadError();
  }
  EXPECT_FALSE(f.log().Contains(engine::LogLevel::Error, "does not exist"));
}

TEST(LevelChoiceTest, CyclingOverTheLevelListWrapsAtItsLength) {
  struct Case {
    int level;
    int file;
  };
  // The wrap counts from one, as (level - 1) % 20 + 1 does: 21 gives 1 and 47 gives 7. Levels 20
  // and 40 must give 20, where a bare remainder would give file 0.
  for (Case c : {Case{1, 1}, Case{20, 20}, Case{21, 1}, Case{40, 20}, Case{47, 7}}) {
    SCOPED_TRACE(c.level);
    GameFixture f(Files(Numbered(20), c.level));
    f.levels().loadProcessedData = true;
    f.Start();
    EXPECT_EQ(f.levels().currentLevelNumberCycled, c.file);
    EXPECT_EQ(f.levels().levelInfo->levelNumber, std::to_string(c.file));
  }
}

TEST(LevelChoiceTest, CyclingOverAnEmptyLevelListFallsBackToThePlainChoice) {
  GameSetup setup = Files(Numbered(3), 2);
  // A length of zero leaves nothing to wrap at, so level 2 must take file 2 as it would without
  // cycling, with the error logged.
  setup.levelList = R"({"levels": []})";
  GameFixture f(setup);
  f.levels().loadProcessedData = true;
  f.Start();
  EXPECT_EQ(f.levels().currentLevelNumberCycled, 2);
  EXPECT_EQ(f.levels().levelInfo->levelNumber, "2");
  EXPECT_TRUE(
      f.log().Contains(engine::LogLevel::Error, "level_list.json: the level list is empty"));
}

// The list is read when a choice cycles over it: a broken one is reported then and counts as
// empty; a game that never cycles plays on without reading it.
TEST(LevelChoiceTest, ABrokenLevelListIsReportedWhenTheChoiceCyclesOverIt) {
  for (const bool cycling : {false, true}) {
    SCOPED_TRACE(cycling);
    GameSetup setup = Files(Numbered(3), 2);
    // The array is never closed, so parsing fails, unlike the valid but empty list in the test
    // above.
    setup.levelList = R"({"levels": [)";
    GameFixture f(setup);
    f.levels().loadProcessedData = cycling;
    f.Start();
    EXPECT_EQ(f.levels().levelInfo->levelNumber, "2");
    // Comparing with the flag checks both ways: the error must be there when cycling and absent
    // when not.
    EXPECT_EQ(f.log().Contains(engine::LogLevel::Error, "level_list.json"), cycling);
  }
}

TEST(LevelChoiceTest, StoredLevelBelowOneIsPlayedAsLevelOne) {
  engine::MemoryKeyValueStore store;
  // Both counters are below one and are checked separately, since the level played and the number
  // shown come from different fields.
  store.SetString(game::UserProfileConstant::KeyUserProgress, Progress(0, -2));
  GameSetup setup = Files(Numbered(3));
  // Only a pointer is handed over, so the store is declared before the fixture and outlives it.
  setup.store = &store;
  GameFixture f(setup);
  f.Start();
  EXPECT_EQ(f.levels().currentLevelNumber, 1);
  EXPECT_EQ(f.levels().currentLevelNumberWithoutBonus, 1);
  EXPECT_EQ(f.levels().levelInfo->levelNumber, "1");
  EXPECT_EQ(f.levels().levelText->text, "关卡 1");
}

TEST(LevelChoiceTest, LevelTextMarksHardLevelsUpToThirty) {
  struct Case {
    int shown;
    const char* name;
    const char* text;
  };
  GameFixture f(Files(Numbered(1)));
  f.Start();
  auto& lm = f.levels();
  // The suffix needs both a name ending in "a" and a shown number of at most 30, hence the pair 30
  // and 31. An empty name leaves the bare number.
  for (Case c : {Case{12, "12a", "12a"}, Case{30, "30a", "30a"}, Case{31, "31a", "31"},
                 Case{12, "12", "12"}, Case{5, "", "5"}}) {
    SCOPED_TRACE(c.name);
    lm.currentLevelNumberWithoutBonus = c.shown;
    lm.currentLevelName = c.name;
    EXPECT_EQ(lm.GetCurrentLevelString(), c.text);
  }
}

TEST(LevelChoiceTest, DocksUnlockAtLevelsFourAndNine) {
  GameFixture f(Files(Numbered(1)));
  f.Start();
  auto& lm = f.levels();
  // Each threshold is tested from both sides, 3 and 4, then 8 and 9; level 50 shows that the count
  // stops at five.
  const std::pair<int, int> table[] = {{1, 3}, {3, 3}, {4, 4}, {8, 4}, {9, 5}, {50, 5}};
  for (auto [level, docks] : table) {
    lm.currentLevelNumber = level;
    EXPECT_EQ(lm.GetUnlockedDocksCount(), docks) << "level " << level;
  }
}

TEST(LevelChoiceTest, HardLevelIsAnnouncedAndReportedOnlyWhenPlayed) {
  engine::MemoryKeyValueStore store;
  store.SetString(game::UserProfileConstant::KeyUserProgress, Progress(3, 3));
  GameSetup setup = Files(Numbered(4, {3}));
  setup.store = &store;
  GameFixture f(setup);
  f.Start();
  auto& lm = f.levels();
  EXPECT_TRUE(lm.isHardLevel);
  EXPECT_EQ(lm.currentLevelName, "3a");
  EXPECT_FALSE(lm.levelTextHolder->activeSelf());
  EXPECT_TRUE(lm.hardLevelTextHolder->activeSelf());
  // Building a hard level reports nothing yet; the report waits for PlayHardLevel.
  EXPECT_TRUE(f.services().analytics.reports().empty());
  lm.PlayHardLevel();
  ASSERT_EQ(f.services().analytics.reports().size(), 1u);
  EXPECT_EQ(f.services().analytics.reports()[0].levelName, "3a");

  // Winning it advances the current level only: the next level is labelled 3, not 4.
  lm.UpdateLevelNumber();
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevel(), 4);
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevelWithoutHardCount(), 3);
  NextBuild(f);
  EXPECT_FALSE(lm.isHardLevel);
  EXPECT_EQ(lm.levelText->text, "关卡 3");
  EXPECT_TRUE(lm.levelTextHolder->activeSelf());
  EXPECT_FALSE(lm.hardLevelTextHolder->activeSelf());
  // A plain level is reported by the build itself, with no play call, which brings the total to
  // two.
  ASSERT_EQ(f.services().analytics.reports().size(), 2u);
  // The file built is "4", but the reported name follows the count without hard levels, which is
  // still 3.
  EXPECT_EQ(f.services().analytics.reports()[1].levelName, "3");
  lm.UpdateLevelNumber();
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevel(), 5);
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevelWithoutHardCount(), 4);
}

TEST(LevelChoiceTest, LabelLeavesHardLevelsOut) {
  engine::MemoryKeyValueStore store;
  // Eight plain levels and the hard fifth make nine, so level 9 is labelled 8.
  store.SetString(game::UserProfileConstant::KeyUserProgress, Progress(9, 8));
  GameSetup setup = Files(Numbered(10, {5}));
  setup.store = &store;
  GameFixture f(setup);
  f.Start();
  EXPECT_EQ(f.levels().levelText->text, "关卡 8");
  EXPECT_EQ(f.levels().GetCurrentLevelString(), "8");
}

TEST(LevelChoiceTest, RecycledFileNamedHardIsAPlainLevel) {
  // Every file is named hard; level 6 is past the three files.
  GameFixture f(Files(Numbered(3, {1, 2, 3}), 6));
  f.Start();
  auto& lm = f.levels();
  EXPECT_TRUE(lm.isRecycled);
  EXPECT_FALSE(lm.isHardLevel);
  // The number is that of the level being played, 6, while the "a" comes from the drawn file's
  // name.
  EXPECT_EQ(lm.currentLevelName, "6a");
  EXPECT_TRUE(lm.levelTextHolder->activeSelf());
  ASSERT_EQ(f.services().analytics.reports().size(), 1u);
  EXPECT_EQ(f.services().analytics.reports()[0].levelName, "6a");
  // Being plain, the level moves both counters to 7; a hard one would have left the second behind.
  lm.UpdateLevelNumber();
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevel(), 7);
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevelWithoutHardCount(), 7);
}

TEST(LevelChoiceTest, SkipAdvancesTheCountersAndBuildsTheNextLevelAfterATenthOfASecond) {
  GameFixture f(Files(Numbered(4), 2));
  f.Start();
  auto& lm = f.levels();
  lm.SkipLevel();
  // Half of the delay: neither the board nor the stored level may have changed yet. The counters
  // move together with the build, not when the skip is asked for.
  f.Advance(0.05);
  EXPECT_EQ(lm.levelInfo->levelNumber, "2");
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevel(), 2);
  f.Advance(0.1);
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevel(), 3);
  EXPECT_EQ(lm.levelInfo->levelNumber, "3");
  EXPECT_EQ(lm.levelText->text, "关卡 3");
}

}  // namespace
}  // namespace level_tests
