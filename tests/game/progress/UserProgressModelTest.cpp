/*
 * Checks how the player's progress lives on between runs: it is loaded from a key-value store,
 * saved again after changes, and replaced by defaults when the stored value cannot be used. Tests
 * either drive the model and inspect the raw JSON it wrote, or plant a value and then look at what
 * the model made of it. The model is one shared instance over a globally installed store, so a
 * restart is imitated by dropping the instance and asking for it again. A planted value must be in
 * the store before that request, and a log sink must exist before it to catch the load's messages.
 */
#include "game/progress/UserProgressModel.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/progress/UserProfileConstant.h"

namespace game {
namespace {

constexpr const char* kKey = UserProfileConstant::KeyUserProgress;

class UserProgressModelTest : public ::testing::Test {
 protected:
  // Every test starts with an empty store and no model left from the test before. The first
  // Instance() or Restart() in the test body therefore does the loading.
  void SetUp() override {
    engine::Storage::Install(&store);
    UserProgressModel::ResetForTests();
  }
  void TearDown() override {
    // GoogleTest calls TearDown before it destroys the fixture, so the global storage stops
    // pointing at `store` while that member is still alive.
    UserProgressModel::ResetForTests();
    engine::Storage::Install(nullptr);
  }
  // A new run of the program over the same store.
  UserProgressModel& Restart() {
    // References to the model taken before this call must not be used afterwards; callers go on
    // with the returned one.
    UserProgressModel::ResetForTests();
    return UserProgressModel::Instance();
  }

  // Outlives every Restart(), which makes it the only carrier of progress from one simulated run
  // to the next.
  engine::MemoryKeyValueStore store;
};

TEST_F(UserProgressModelTest, FirstRunHasDefaultsAndWritesNothingUntilAChange) {
  UserProgressModel& progress = UserProgressModel::Instance();
  EXPECT_EQ(&progress, &UserProgressModel::Instance());
  EXPECT_EQ(progress.CurrentLevel(), 1);
  EXPECT_EQ(progress.CurrentLevelWithoutHardCount(), 1);
  EXPECT_EQ(progress.TutorialProgress(), 100);
  EXPECT_TRUE(progress.LevelProgressList().empty());
  EXPECT_FALSE(progress.MysteryPlateUnlocked());
  EXPECT_FALSE(progress.MysteryTrayUnlocked());
  EXPECT_FALSE(progress.TwinPlateUnlocked());
  EXPECT_FALSE(store.HasKey(kKey));
  EXPECT_EQ(store.flushCount(), 0);

  // 100 is already the value, yet the call still saves. That gives a record made of defaults
  // alone, and the exact comparison below pins the key names, their order and the compact format.
  progress.SetTutorialProgress(100);
  EXPECT_EQ(
      store.GetString(kKey),
      R"({"_currentLevel":1,"_currentLevelWithoutHardCount":1,"_tutorialProgress":100,"_levelProgressList":[],)"
      R"("_mysteryPlateUnlocked":false,"_mysteryTrayUnlocked":false,"_twinPlateUnlocked":false})");
  EXPECT_EQ(store.flushCount(), 1);
}

TEST_F(UserProgressModelTest, EmptyStoredTextGivesDefaults) {
  // Empty text counts as having no record: defaults apply and nothing is logged, unlike the
  // unreadable texts further down.
  store.SetString(kKey, "");
  engine::RecordingLogSink log;
  EXPECT_EQ(UserProgressModel::Instance().CurrentLevel(), 1);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(UserProgressModelTest, WinsAdvanceTheCountersAndEveryChangeIsFlushed) {
  UserProgressModel& progress = UserProgressModel::Instance();
  // An ordinary win, then a hard one: the hard level does not count for the shown number.
  progress.UpdateLevelWithoutHardCount(1);
  progress.UpdateLevel(1);
  EXPECT_NE(store.GetString(kKey).find(R"({"_currentLevel":2,"_currentLevelWithoutHardCount":2,)"),
            std::string::npos);
  progress.UpdateLevel(1);
  EXPECT_NE(store.GetString(kKey).find(R"({"_currentLevel":3,"_currentLevelWithoutHardCount":2,)"),
            std::string::npos);
  // One flush per call: one for the counter without hard levels and two for UpdateLevel.
  // UpdateLevels, tested below, moves both counters with a single flush.
  EXPECT_EQ(store.flushCount(), 3);

  // SetLevel replaces the value where UpdateLevel adds to it, so the 3 reached above becomes 4,
  // and 4 + 3 gives 7.
  progress.SetLevel(4);
  progress.UpdateLevel(3);
  EXPECT_EQ(progress.CurrentLevel(), 7) << "UpdateLevel adds its argument";
  EXPECT_EQ(Restart().CurrentLevel(), 7);
}

TEST_F(UserProgressModelTest, MilestoneFlagsAreIndependent) {
  using Setter = void (UserProgressModel::*)();
  // The order matters: expectOnly below ties index 0 to the mystery plate, 1 to the mystery tray
  // and 2 to the twin plate.
  const Setter setters[] = {&UserProgressModel::SetMysteryPlateUnlocked,
                            &UserProgressModel::SetMysteryTrayUnlocked,
                            &UserProgressModel::SetTwinPlateUnlocked};
  for (int which = 0; which < 3; ++which) {
    // Without this, the flag stored in the previous round would be loaded again and two flags
    // would be set.
    store.Clear();
    UserProgressModel& progress = Restart();
    (progress.*setters[which])();
    auto expectOnly = [which](const UserProgressModel& p) {
      EXPECT_EQ(p.MysteryPlateUnlocked(), which == 0);
      EXPECT_EQ(p.MysteryTrayUnlocked(), which == 1);
      EXPECT_EQ(p.TwinPlateUnlocked(), which == 2);
    };
    expectOnly(progress);   // in memory
    expectOnly(Restart());  // and as stored (`progress` is gone from here on)
  }
}

TEST_F(UserProgressModelTest, UpdateLevelProgressReplacesWithinTheListAndAppendsBeyondIt) {
  UserProgressModel& progress = UserProgressModel::Instance();
  for (std::int64_t score : {10, 20, 30}) progress.AddLevelProgress({score});
  // Taken after the three additions, so the checks below count only the flushes of
  // UpdateLevelProgress.
  int flushes = store.flushCount();

  // Index 10 lies beyond the three entries, so the score is appended as the fourth, at index 3;
  // the gap is not padded.
  progress.UpdateLevelProgress(10, {99});
  EXPECT_EQ(progress.LevelProgressList(), (std::vector<LevelProgress>{{10}, {20}, {30}, {99}}));
  EXPECT_EQ(store.flushCount(), flushes + 2) << "appending saves in AddLevelProgress and once more";

  progress.UpdateLevelProgress(1, {55});
  EXPECT_EQ(progress.LevelProgressList(), (std::vector<LevelProgress>{{10}, {55}, {30}, {99}}));
  EXPECT_EQ(store.flushCount(), flushes + 3);

  engine::RecordingLogSink log;
  // A negative index neither replaces nor appends: the list stays at four entries and an error is
  // logged.
  progress.UpdateLevelProgress(-1, {1});
  EXPECT_EQ(progress.LevelProgressList().size(), 4u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "negative index -1"));

  EXPECT_EQ(Restart().LevelProgressList(), (std::vector<LevelProgress>{{10}, {55}, {30}, {99}}));
}

TEST_F(UserProgressModelTest, ScoresKeepTheFull64BitRange) {
  // 2^31 + 5 is 2147483653, just too large for 32 bits, so a score narrowed on the way to the text
  // or back would show up. INT64_MIN tests the other end of the range.
  const std::int64_t big = (std::int64_t{1} << 31) + 5;
  UserProgressModel::Instance().AddLevelProgress({big});
  UserProgressModel::Instance().AddLevelProgress({INT64_MIN});
  EXPECT_NE(store.GetString(kKey).find(
                R"("_levelProgressList":[{"score":2147483653},{"score":-9223372036854775808}])"),
            std::string::npos);
  EXPECT_EQ(Restart().LevelProgressList(), (std::vector<LevelProgress>{{big}, {INT64_MIN}}));
}

TEST_F(UserProgressModelTest, TextOfAPreviousRunIsReadFieldForField) {
  store.SetString(kKey,
                  R"({"_currentLevel":12,"_currentLevelWithoutHardCount":9,"_tutorialProgress":3,)"
                  R"("_levelProgressList":[{"score":7},{"score":8}],"_mysteryPlateUnlocked":true,)"
                  R"("_mysteryTrayUnlocked":false,"_twinPlateUnlocked":true})");
  UserProgressModel& progress = UserProgressModel::Instance();
  EXPECT_EQ(progress.CurrentLevel(), 12);
  EXPECT_EQ(progress.CurrentLevelWithoutHardCount(), 9);
  EXPECT_EQ(progress.TutorialProgress(), 3);
  EXPECT_EQ(progress.LevelProgressList(), (std::vector<LevelProgress>{{7}, {8}}));
  EXPECT_TRUE(progress.MysteryPlateUnlocked());
  EXPECT_FALSE(progress.MysteryTrayUnlocked());
  EXPECT_TRUE(progress.TwinPlateUnlocked());
  EXPECT_EQ(store.flushCount(), 0) << "loading writes nothing";
}

TEST_F(UserProgressModelTest, MissingKeysKeepTheirDefaults) {
  // Covers both directions of mismatch: absent keys keep their defaults, and the unknown
  // `_somethingNew` is skipped without a log line.
  store.SetString(kKey, R"({"_currentLevel":5,"_twinPlateUnlocked":true,"_somethingNew":[1,2]})");
  engine::RecordingLogSink log;
  UserProgressModel& progress = UserProgressModel::Instance();
  EXPECT_EQ(progress.CurrentLevel(), 5);
  EXPECT_EQ(progress.CurrentLevelWithoutHardCount(), 1);
  EXPECT_EQ(progress.TutorialProgress(), 100);
  EXPECT_TRUE(progress.TwinPlateUnlocked());
  EXPECT_TRUE(log.lines().empty());
}

// `stored` is the raw text planted under the key; `problem` is the part of the single error line
// that must name the field and the reason.
struct CorruptCase {
  const char* stored;
  const char* problem;
};

TEST_F(UserProgressModelTest, UnreadableTextIsKeptAsideLoggedAndReplacedByDefaults) {
  // The cases run from broken syntax through wrong types to numbers that do not fit or lie outside
  // the allowed range. Some also hold a valid `_currentLevel`, such as the 5 in the last one, to
  // show that one bad field rejects the whole record.
  const CorruptCase cases[] = {
      {R"({"_currentLevel":3,)", "UserProgressData: not valid JSON"},
      {R"({"_currentLevel":"3"})",
       "UserProgressData: _currentLevel: expected an integer, found a string"},
      {R"({"_levelProgressList":[{"score":1.5}]})",
       "UserProgressData: _levelProgressList[0].score: expected an integer"},
      {R"({"_currentLevel":3000000000})",
       "UserProgressData: _currentLevel: integer 3000000000 is out of range"},
      {R"([1,2,3])", "UserProgressData: expected an object, found an array"},
      {R"({"_currentLevel":3,"_levelProgressList":[{"score":1e400}]})",
       "UserProgressData: _levelProgressList[0].score: number overflow parsing '1e400'"},
      {R"({"_currentLevel":-3})", "UserProgressData: _currentLevel: -3 is outside 1 to 1000000000"},
      {R"({"_currentLevel":0})", "UserProgressData: _currentLevel: 0 is outside 1 to 1000000000"},
      {R"({"_currentLevel":2147483647})",
       "UserProgressData: _currentLevel: 2147483647 is outside 1 to 1000000000"},
      {R"({"_currentLevel":5,"_currentLevelWithoutHardCount":-1})",
       "UserProgressData: _currentLevelWithoutHardCount: -1 is outside 1 to 1000000000"},
  };
  for (const CorruptCase& c : cases) {
    // Also removes the copy kept in the previous round; with it still there, the next copy would
    // go under a numbered name and the checks below would miss it.
    store.Clear();
    store.SetString(kKey, c.stored);
    engine::RecordingLogSink log;
    UserProgressModel& progress = Restart();
    EXPECT_EQ(progress.CurrentLevel(), 1) << c.stored;
    EXPECT_EQ(store.GetString("UserProgressData.corrupt"), c.stored);
    // ASSERT rather than EXPECT, because the next line reads element 0.
    ASSERT_EQ(log.Of(engine::LogLevel::Error).size(), 1u) << c.stored;
    const std::string line = log.Of(engine::LogLevel::Error)[0];
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    EXPECT_NE(line.find("kept it under UserProgressData.corrupt"), std::string::npos) << line;

    progress.UpdateLevel(1);  // the first save replaces the entry, the copy stays
    EXPECT_EQ(Restart().CurrentLevel(), 2);
    EXPECT_EQ(store.GetString("UserProgressData.corrupt"), c.stored);
  }
}

// A record nested far deeper than any the game writes once exhausted the stack while being read,
// at every launch, before it could be kept aside.
TEST_F(UserProgressModelTest, ARecordNestedTooDeepIsKeptAsideUnread) {
  // Both depths are far above the limit of 64.
  for (std::size_t depth : {1'000u, 20'000u}) {
    // Under a key no field reads, so that the record is otherwise sound.
    const std::string stored =
        "{\"_currentLevel\":5,\"notes\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    store.Clear();
    store.SetString(kKey, stored);
    engine::RecordingLogSink log;
    // The default 1 instead of the stored 5 shows that nothing was taken from the refused record.
    EXPECT_EQ(Restart().CurrentLevel(), 1) << depth;
    EXPECT_FALSE(store.HasKey(kKey));
    EXPECT_EQ(store.GetString("UserProgressData.corrupt"), stored);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "UserProgressData: refused: arrays and objects nest deeper than 64"))
        << depth;
  }
}

// Copying the entry aside and leaving it in place made every launch find it again and keep one
// more identical copy.
TEST_F(UserProgressModelTest, AnUnreadableEntryIsKeptAsideOnceNotAtEveryLaunch) {
  store.SetString(kKey, "{broken");
  engine::RecordingLogSink log;
  // The first launch moves the entry to the copy's key. The other two find no entry and start from
  // defaults silently, hence one error for three launches.
  for (int launch = 0; launch < 3; ++launch) EXPECT_EQ(Restart().CurrentLevel(), 1);
  // The copy is the only key left, so falling back to defaults does not write a new record either.
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"UserProgressData.corrupt"}));
  EXPECT_EQ(store.GetString("UserProgressData.corrupt"), "{broken");
  EXPECT_EQ(log.Of(engine::LogLevel::Error).size(), 1u);
}

TEST_F(UserProgressModelTest, AWinStoresBothCountersInOneFlush) {
  UserProgressModel& progress = UserProgressModel::Instance();
  // The first argument is added to the level, the second to the count without hard levels.
  progress.UpdateLevels(1, 1);
  EXPECT_EQ(store.flushCount(), 1);
  EXPECT_NE(store.GetString(kKey).find(R"({"_currentLevel":2,"_currentLevelWithoutHardCount":2,)"),
            std::string::npos);
  progress.UpdateLevels(1, 0);  // a hard level
  EXPECT_EQ(store.flushCount(), 2);
  EXPECT_NE(store.GetString(kKey).find(R"({"_currentLevel":3,"_currentLevelWithoutHardCount":2,)"),
            std::string::npos);
}

// A counter at the top of int32 overflowed on the next win and sent the player back to level 1.
TEST_F(UserProgressModelTest, CountersStopAtTheirBoundsAndSayWhy) {
  constexpr int kMax = UserProgressModel::kMaxLevelCounter;
  UserProgressModel& progress = UserProgressModel::Instance();
  engine::RecordingLogSink log;
  progress.SetLevel(kMax);
  progress.UpdateLevels(1, 0);
  EXPECT_EQ(progress.CurrentLevel(), kMax);
  // The sum, 1000000000 + 2147483647, does not fit in 32 bits, yet the counter must stay at its
  // bound instead of wrapping to a negative number.
  progress.UpdateLevel(2147483647);
  EXPECT_EQ(progress.CurrentLevel(), kMax);
  // 1 - 5 would be -4, so the counter stops at the lower bound of 1.
  progress.UpdateLevelWithoutHardCount(-5);
  EXPECT_EQ(progress.CurrentLevelWithoutHardCount(), 1);
  progress.SetLevel(-4);
  EXPECT_EQ(progress.CurrentLevel(), 1);
  // One error for each of the four changes that left the range; setting the counter to exactly
  // kMax logs none.
  EXPECT_EQ(log.Of(engine::LogLevel::Error).size(), 4u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "_currentLevel 1000000000 + 1 is outside"));

  progress.SetLevel(kMax);
  EXPECT_EQ(Restart().CurrentLevel(), kMax) << "a counter at its bound is stored and read back";
}

TEST_F(UserProgressModelTest, AnEarlierCorruptCopyIsNeverOverwritten) {
  // Takes the usual name for the copy, so the next one has to move on to the suffix `.2`.
  store.SetString("UserProgressData.corrupt", "first");
  store.SetString(kKey, "second");
  int flushes = store.flushCount();
  Restart();
  EXPECT_EQ(store.GetString("UserProgressData.corrupt"), "first");
  EXPECT_EQ(store.GetString("UserProgressData.corrupt.2"), "second");
  EXPECT_EQ(store.flushCount(), flushes + 1) << "the copy is flushed at once";

  // Frees the plain name again, so the copy of the integer lands there and not under a numbered
  // one.
  store.Clear();
  // A value of the wrong type is kept aside as well, and with its type: it is read back as the
  // integer 42, not as text.
  store.SetInt(kKey, 42);
  engine::RecordingLogSink log;
  Restart();
  EXPECT_EQ(store.GetInt("UserProgressData.corrupt"), 42);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "holds an integer"));
}

}  // namespace
}  // namespace game
