/*
 * Checks how NotificationSettings is loaded, how it moves a delay into the allowed hours and how
 * it shuffles its texts. Instance reads the asset on first use and shares it afterwards, while a
 * failed load logs an error and is tried again on the next call. Loading tests therefore set the
 * path or folder before calling Instance, and the fixture drops the shared object around each
 * test. The time tests work on local settings objects, with the fixed clock supplying the current
 * hour.
 */
#include "game/notifications/NotificationSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/notifications/ShuffleData.h"
#include "tests/game/notifications/SettingsFile.h"

// Outside any anonymous namespace so its full name is plain to spell in the expected message.
namespace loader_test {
// Declares no asset path, so Instance has nothing to load and returns null.
struct SettingsWithoutPath : Notification::Scripts::ScriptableSingleton<SettingsWithoutPath> {
  int value = 0;
};
}  // namespace loader_test

namespace Notification::Scripts {
namespace {

class NotificationSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    engine::Services::Reset();
    engine::Services::InstallClock(&clock);
    NotificationSettings::ResetForTests();
    NotificationSettings::SetResourceRoot(std::string(TF_SOURCE_DIR) + "/assets");
  }
  void TearDown() override {
    NotificationSettings::ResetForTests();
    // Undoes SetResourceRoot, so a folder chosen by one test does not reach the next.
    ResourceFolder::ResetRoot();
    engine::Services::Reset();
    engine::Log::SetStderrEnabled(true);
  }

  // Needs no delays or texts, because the tests pass the delay straight to
  // CalculateTimeWithJustification.
  static NotificationSettings ExampleRanges() {
    NotificationSettings settings;
    settings.timeRanges = {{10, 13}, {18, 21}};
    return settings;
  }

  // Has no chosen time yet; a test that calculates a fire time must set it first.
  engine::FixedLocalClock clock;
};

TEST_F(NotificationSettingsTest, FireTimeMovesIntoTheNextAllowedRange) {
  // The hour and minute are the current time, time is the delay in hours, and expected is the
  // whole wait from now, not the extra wait.
  struct Case {
    int hour, minute, time, expected;
    const char* why;
  };
  // Only whole hours count. At 14:10 plus 1, hour 15 falls between the ranges, so the wait is 18 -
  // 14 = 4. At 21:30 plus 2, hour 23 is past the last range, so it is 24 - 21 + 10 = 13. A delay
  // of 24 from the same time keeps its full day on top: 13 + 24 = 37.
  const Case cases[] = {
      {9, 0, 4, 4, "13:00 is inside 10-13, bounds included"},
      {14, 10, 1, 4, "15:10 lies between the ranges: wait for 18:00"},
      {21, 30, 2, 13, "23:30 is past the last range: 10:30 the next day"},
      {5, 0, 1, 5, "06:00 is before the first range: 10:00"},
      {21, 30, 24, 37, "a day ahead is 21:30, past the last range: 13 h plus the whole delay"},
      {20, 0, 6, 14, "20:00 + 6 h counts as hour 26, not 02:00: past the last range"},
  };
  NotificationSettings settings = ExampleRanges();
  for (const Case& c : cases) {
    clock.Set({2024, 3, 5, c.hour, c.minute, 0});
    EXPECT_EQ(settings.CalculateTimeWithJustification(c.time), c.expected)
        << c.hour << ":" << c.minute << " + " << c.time << " h: " << c.why;
  }
}

TEST_F(NotificationSettingsTest, FireTimeWithoutEnoughRangesNeverReadsPastTheList) {
  clock.Set({2024, 3, 5, 14, 10, 0});
  NotificationSettings settings;
  EXPECT_EQ(settings.CalculateTimeWithJustification(3), 3) << "no ranges: nothing to move into";
  // One range has no gap to wait in. Hour 17 is past 13, so the wait is 24 - 14 + 10 = 20; from
  // 08:00, a delay of 1 gives hour 9, and the wait becomes 10 - 8 = 2.
  settings.timeRanges = {{10, 13}};
  EXPECT_EQ(settings.CalculateTimeWithJustification(3), 20)
      << "17:10 is past the only range: 10:00 tomorrow";
  clock.Set({2024, 3, 5, 8, 0, 0});
  EXPECT_EQ(settings.CalculateTimeWithJustification(3), 3) << "11:00 is inside the only range";
  EXPECT_EQ(settings.CalculateTimeWithJustification(1), 2) << "09:00 is before it: 10:00";
}

TEST_F(NotificationSettingsTest, ShuffleLeavesOneElementAndSwapsTwoHalfTheTime) {
  std::vector<int> one{7};
  ShuffleData::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});

  std::vector<int> none;
  ShuffleData::Shuffle(none);
  EXPECT_TRUE(none.empty());

  // Each call seeds its own generator differently, so repeated calls are independent draws.
  constexpr int kRuns = 2000;
  int swapped = 0;
  for (int i = 0; i < kRuns; ++i) {
    std::vector<std::string> two{"a", "b"};
    ShuffleData::Shuffle(two);
    ASSERT_TRUE(two == (std::vector<std::string>{"a", "b"}) ||
                two == (std::vector<std::string>{"b", "a"}));
    // The comparison adds 0 or 1, so this counts the runs that ended as b, a.
    swapped += two[0] == "b";
  }
  // Nine standard deviations either side: a fair shuffle never fails this, one that always or
  // never swaps always does.
  EXPECT_GT(swapped, kRuns * 4 / 10);
  EXPECT_LT(swapped, kRuns * 6 / 10);
}

TEST_F(NotificationSettingsTest, ShuffleReachesEveryOrderOfThree) {
  std::set<std::vector<int>> seen;
  // Stops once all six orders have turned up. A fair shuffle misses a given order in 600 draws
  // with a chance of (5/6) to the 600th, which is negligible.
  for (int i = 0; i < 600 && seen.size() < 6; ++i) {
    std::vector<int> list{1, 2, 3};
    ShuffleData::Shuffle(list);
    seen.insert(list);
  }
  // A shuffle that forced each element to move would reach just two of the six orders.
  EXPECT_EQ(seen.size(), 6u) << "every element may stay where it is, so every order is possible";
}

TEST_F(NotificationSettingsTest, TextsKeepTheirOrderWhenShufflingIsOff) {
  NotificationSettings settings;
  settings.androidNotifications = {{"t0", "a"}, {"t1", "b"}, {"t2", "c"}, {"t3", "d"}};
  // A copy, because the shuffle reorders the settings' own list.
  const auto configured = settings.androidNotifications;
  settings.SetShuffleNotificationData(false);
  for (int i = 0; i < 20; ++i) {
    settings.ShuffleAndroidNotificationData();
    ASSERT_EQ(settings.androidNotifications, configured);
  }
  settings.SetShuffleNotificationData(true);
  bool reordered = false;
  // Four texts have 24 orders, so a fair shuffle may leave the list as it was; up to twenty tries
  // make a false failure practically impossible.
  for (int i = 0; i < 20 && !reordered; ++i) {
    settings.ShuffleAndroidNotificationData();
    reordered = settings.androidNotifications != configured;
  }
  EXPECT_TRUE(reordered);
}

TEST_F(NotificationSettingsTest, BundledAssetLoadsOnceAndMeetsTheInvariants) {
  NotificationSettings* settings = NotificationSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(NotificationSettings::Instance(), settings) << "one shared asset";
  EXPECT_EQ(settings->channelId, "trayfall_reminders");
  EXPECT_FALSE(settings->chanelName.empty());
  EXPECT_EQ(settings->notificationTimes, (std::vector<std::int32_t>{4, 24, 48}));
  EXPECT_EQ(settings->timeRanges, (std::vector<TimeRange>{{10, 13}, {18, 21}}));
  // Each delay needs a text of its own at the same index; a delay without one is skipped with an
  // error when scheduling.
  EXPECT_GE(settings->androidNotifications.size(), settings->notificationTimes.size());
  for (const AndroidNotificationData& data : settings->androidNotifications) {
    EXPECT_FALSE(data.title.empty());
    EXPECT_FALSE(data.text.empty());
  }
}

TEST_F(NotificationSettingsTest, KeysLeftOutKeepTheDefaultsOfANewAsset) {
  testing::SettingsFile file;
  // Just two keys are given, so each value checked after them is a default. Lists that are left
  // out stay empty instead of taking the bundled asset's entries.
  file.Write(R"({"channelId":"c","notificationTimes":[1]})");
  NotificationSettings* settings = NotificationSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->channelId, "c");
  EXPECT_EQ(settings->notificationTimes, std::vector<std::int32_t>{1});
  EXPECT_FALSE(settings->canBypassDnd);
  EXPECT_TRUE(settings->canShowBadge);
  EXPECT_TRUE(settings->enableLights);
  EXPECT_TRUE(settings->enableVibration);
  EXPECT_EQ(settings->smallIcon, "icon_0");
  EXPECT_EQ(settings->largeIcon, "icon_1");
  EXPECT_TRUE(settings->IsShuffleNotificationData());
  EXPECT_EQ(settings->threadIdentifier, "thread1");
  EXPECT_TRUE(settings->androidNotifications.empty());
  EXPECT_TRUE(settings->timeRanges.empty());
}

TEST_F(NotificationSettingsTest, ClassWithoutAssetPathIsReportedByItsFullName) {
  engine::RecordingLogSink log;
  EXPECT_EQ(loader_test::SettingsWithoutPath::Instance(), nullptr);
  EXPECT_EQ(log.Of(engine::LogLevel::Error),
            std::vector<std::string>{
                "loader_test::SettingsWithoutPath does not have AssetPathAttribute."});
  EXPECT_EQ(loader_test::SettingsWithoutPath::Instance(), nullptr);
  // The first failure is not remembered: the second call logs the same error again.
  EXPECT_EQ(log.Of(engine::LogLevel::Error).size(), 2u) << "every use tries again";
}

TEST_F(NotificationSettingsTest, MissingOrBrokenAssetLeavesNoInstanceUntilItCanBeRead) {
  testing::SettingsFile file;
  engine::RecordingLogSink log;
  EXPECT_EQ(NotificationSettings::Instance(), nullptr) << "not written yet";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.path() + ": cannot be read"));

  // Emptied before each new attempt, so an earlier error cannot satisfy the next check.
  log.Clear();
  // The first range is valid and the second has text for its min. One bad value refuses the whole
  // asset, and the error names it by its index, counted from 0.
  file.Write(R"({"channelId":"c","timeRanges":[{"min":10,"max":13},{"min":"eighteen","max":21}]})");
  EXPECT_EQ(NotificationSettings::Instance(), nullptr);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   file.path() + ": timeRanges[1].min: expected an integer, found a string"))
      << (log.lines().empty() ? "" : log.lines().back().text);

  log.Clear();
  file.Write("{\"channelId\":");
  EXPECT_EQ(NotificationSettings::Instance(), nullptr) << "not JSON at all";
  ASSERT_EQ(log.Of(engine::LogLevel::Error).size(), 1u);
  // Only the path is checked here, not the wording of the parse error.
  EXPECT_NE(log.Of(engine::LogLevel::Error)[0].find(file.path()), std::string::npos);

  // Nothing is reset after the failures above, so this load shows that Instance reads the file
  // again until it succeeds.
  file.Write(R"({"channelId":"fixed"})");
  ASSERT_NE(NotificationSettings::Instance(), nullptr);
  EXPECT_EQ(NotificationSettings::Instance()->channelId, "fixed");
}

// A delay near the top of int32 overflowed the fire time's arithmetic (found by fuzzing the
// settings file); the loader refuses a delay beyond a year, naming it, as it refuses a bad value.
TEST_F(NotificationSettingsTest, ADelayBeyondAYearIsRefusedNamingIt) {
  struct Case {
    const char* times;
    const char* problem;  // empty: loaded
  };
  // 8760 is 365 days of 24 hours. The last case holds both limits, 0 and 8760, and must load.
  const Case cases[] = {
      {"[4,24,2147483647]", "notificationTimes[2]: 2147483647 is outside 0 to 8760"},
      {"[-1]", "notificationTimes[0]: -1 is outside 0 to 8760"},
      {"[0,8760]", ""},
  };
  for (const Case& c : cases) {
    // Needed for each case, since an asset already loaded would be returned again and the new file
    // never read. It comes before SettingsFile, whose constructor sets the path.
    NotificationSettings::ResetForTests();
    testing::SettingsFile file;
    file.Write(std::string(R"({"channelId":"c","notificationTimes":)") + c.times + "}");
    engine::RecordingLogSink log;
    const bool loaded = NotificationSettings::Instance() != nullptr;
    // The asset must load exactly when the case names no problem.
    EXPECT_EQ(loaded, std::string(c.problem).empty()) << c.times;
    if (!loaded) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.path() + ": " + c.problem))
          << (log.lines().empty() ? "" : log.lines().back().text);
    }
  }
}

TEST_F(NotificationSettingsTest, ResourceRootDecidesWhereTheAssetIsLookedFor) {
  // The root is given with a trailing slash, and the expected message has a single one before the
  // file name, so joining the two must not double it.
  NotificationSettings::SetResourceRoot(std::string(TF_SOURCE_DIR) + "/no-such-folder/");
  engine::RecordingLogSink log;
  EXPECT_EQ(NotificationSettings::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "no-such-folder/NotificationSettings.json: cannot be read"));
}

}  // namespace
}  // namespace Notification::Scripts
