/*
 * Checks a notification service that displays nothing: it records the calls made to it and keeps
 * channels and scheduled entries as JSON text in whichever key-value store is installed. Since the
 * store holds the state, a second service instance sees the same entries, and a test can plant
 * broken text directly under the key. The fixture installs a memory store for each test, and one
 * test swaps in a SQLite file to show that entries survive closing and reopening.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/RecordingLocalNotifications.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/MemoryKeyValueStore.h"

#if !defined(__EMSCRIPTEN__)
#include <unistd.h>

#include <filesystem>

#include "platform/storage/native/SqliteKeyValueStore.h"
#endif

using namespace engine;

namespace {

// GoogleTest builds a new fixture object for each test, so the store, the service's call record
// and the log all start empty.
class RecordingLocalNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Storage is given the address of a fixture member, so TearDown has to uninstall it before the
    // fixture is destroyed.
    Storage::Install(&store);
    // Several tests provoke warnings and errors on purpose. They are kept off stderr and checked
    // through the log sink.
    Log::SetStderrEnabled(false);
  }
  void TearDown() override {
    Storage::Install(nullptr);
    Log::SetStderrEnabled(true);
  }

  // The switches mix true and false, so a field that was dropped or stuck at one value would show
  // when channels are compared after a round trip.
  static NotificationChannel Channel() {
    NotificationChannel c;
    c.id = "reminders";
    c.name = "Reminders";
    c.description = "Come back and play";
    c.importance = NotificationChannel::ImportanceHigh;
    c.canBypassDnd = true;
    c.canShowBadge = false;
    c.enableLights = true;
    c.enableVibration = false;
    c.lockScreenVisibility = NotificationChannel::VisibilityPublic;
    return c;
  }

  static ScheduledNotification Reminder(std::string title, LocalDateTime at) {
    ScheduledNotification n;
    // Schedule assigns its own id, so a test that compares whole entries must first replace this
    // one with the assigned number.
    n.id = 99;  // ignored
    n.title = std::move(title);
    // The dash and the quotation marks make the stored JSON handle non-ASCII text and escaping.
    n.text = "Your trays are waiting — \"tap\" one!";
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.channelId = "reminders";
    n.fireTime = at;
    return n;
  }

  MemoryKeyValueStore store;
  RecordingLocalNotifications service;
  RecordingLogSink log;
};

}  // namespace

TEST_F(RecordingLocalNotificationsTest, ScheduleRoundTripsThroughTheStore) {
  service.RegisterChannel(Channel());
  int first = service.Schedule(Reminder("Plates 日本", {2024, 12, 31, 18, 10, 0}));
  int second = service.Schedule(Reminder("Second", {2025, 1, 1, 10, 30, 0}));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // One channel and two entries were written, and each write is expected to be flushed at once and
  // not left for a later moment.
  EXPECT_GE(store.flushCount(), 3);

  // A second instance (another run) sees what the first stored.
  RecordingLocalNotifications later;
  auto scheduled = later.Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  ScheduledNotification expected = Reminder("Plates 日本", {2024, 12, 31, 18, 10, 0});
  expected.id = 1;
  EXPECT_EQ(scheduled[0], expected);
  EXPECT_EQ(scheduled[1].fireTime, (LocalDateTime{2025, 1, 1, 10, 30, 0}));
  EXPECT_EQ(later.Channels(), (std::vector<NotificationChannel>{Channel()}));

  // The stored text is a JSON list with the documented keys, in order.
  auto stored = engine::Json::parse(store.GetString(RecordingLocalNotifications::kScheduledKey));
  ASSERT_TRUE(stored.is_array());
  // The keys are not in alphabetical order, so this comparison also needs a JSON type that keeps
  // the order of insertion.
  std::vector<std::string> keys;
  for (auto& [k, v] : stored[0].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "text", "smallIcon", "largeIcon",
                                            "channelId", "fireTime"}));
  EXPECT_EQ(stored[1]["fireTime"], "2025-01-01T10:30:00");

  later.CancelAllScheduled();
  // The cancel went through the other instance. This one sees it because it reads the store on
  // each call and keeps no list of its own.
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_EQ(service.Channels().size(), 1u);  // cancelling leaves channels alone
  // The channel was registered before anything was scheduled, so there was no cause for a warning.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(RecordingLocalNotificationsTest, CallsAreRecordedInOrder) {
  service.RemoveAllDisplayed();
  service.CancelAllScheduled();
  service.RegisterChannel(Channel());
  service.Schedule(Reminder("a", {2024, 1, 1, 12, 0, 0}));
  using C = NotificationCall;
  // Calls are recorded even when they had nothing to act on, as with the first two here.
  EXPECT_EQ(service.calls(), (std::vector<C>{C::RemoveAllDisplayed, C::CancelAllScheduled,
                                             C::RegisterChannel, C::Schedule}));
  EXPECT_EQ(service.CountOf(C::Schedule), 1);
  service.Clear();
  EXPECT_TRUE(service.calls().empty());
  // Clear forgets the record of calls only; the entry in the store stays scheduled.
  EXPECT_EQ(service.Scheduled().size(), 1u);
}

TEST_F(RecordingLocalNotificationsTest, RegisteringAgainUpdatesTheChannel) {
  service.RegisterChannel(Channel());
  NotificationChannel other = Channel();
  other.id = "other";
  service.RegisterChannel(other);
  NotificationChannel changed = Channel();
  changed.name = "Daily reminders";
  service.RegisterChannel(changed);
  // A channel with a known id is replaced where it stands, so the changed one stays ahead of the
  // other.
  EXPECT_EQ(service.Channels(), (std::vector<NotificationChannel>{changed, other}));
}

TEST_F(RecordingLocalNotificationsTest, IdsStayUniqueAndRestartAfterCancel) {
  service.RegisterChannel(Channel());
  service.Schedule(Reminder("a", {2024, 1, 1, 12, 0, 0}));
  service.Schedule(Reminder("b", {2024, 1, 1, 13, 0, 0}));
  EXPECT_EQ(service.Schedule(Reminder("c", {2024, 1, 1, 14, 0, 0})), 3);
  service.CancelAllScheduled();
  // Numbering follows the stored list, so once that is emptied the ids begin at 1 again.
  EXPECT_EQ(service.Schedule(Reminder("d", {2024, 1, 1, 15, 0, 0})), 1);
}

TEST_F(RecordingLocalNotificationsTest, BadInputIsRefusedOrFlagged) {
  // Not a real moment: nothing scheduled, an error names it.
  EXPECT_EQ(service.Schedule(Reminder("never", {2023, 2, 29, 10, 0, 0})), 0);
  // The result 0 marks a refusal and cannot be mistaken for an id, since those start at 1. The
  // refused call uses up no number: the next one gets 1.
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "2023-02-29T10:00:00"));

  // The device would drop it: scheduled, and a warning says why nothing will show.
  EXPECT_EQ(service.Schedule(Reminder("orphan", {2024, 1, 1, 12, 0, 0})), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "unregistered channel \"reminders\""));
}

TEST_F(RecordingLocalNotificationsTest, UnreadableStoredListReadsAsEmptyAndIsReplaced) {
  // In turn: text that is not JSON, an object where a list is expected, an entry lacking most
  // keys, a complete entry with month 13, and a complete entry with an extra key nested 20,000
  // levels deep. In each case the whole list reads as empty, with a warning that names the key.
  const std::vector<std::string> broken = {
      "not json",
      "{\"id\":1}",
      "[{\"id\":1,\"title\":\"t\"}]",
      "[{\"id\":1,\"title\":\"t\",\"text\":\"\",\"smallIcon\":\"\",\"largeIcon\":\"\","
      "\"channelId\":\"\","
      "\"fireTime\":\"2024-13-01T00:00:00\"}]",
      // Sound but for a key nested deeper than any reader builds.
      "[{\"notes\":" + std::string(20'000, '[') + std::string(20'000, ']') +
          ",\"id\":1,\"title\":\"t\",\"text\":\"\",\"smallIcon\":\"\",\"largeIcon\":\"\","
          "\"channelId\":\"\",\"fireTime\":\"2024-12-01T00:00:00\"}]",
  };
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    // Cleared for each text, so that a warning left by the previous one cannot satisfy the check.
    log.Clear();
    store.SetString(RecordingLocalNotifications::kScheduledKey, text);
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, RecordingLocalNotifications::kScheduledKey));
  }
  service.RegisterChannel(Channel());
  // The last broken text is still in the store here. Scheduling treats it as an empty list and
  // writes a new one over it, so only the fresh entry remains.
  service.Schedule(Reminder("fresh", {2024, 1, 1, 12, 0, 0}));
  ASSERT_EQ(service.Scheduled().size(), 1u);
  EXPECT_EQ(service.Scheduled()[0].title, "fresh");
}

#if !defined(__EMSCRIPTEN__)
TEST_F(RecordingLocalNotificationsTest, ScheduleSurvivesReopeningTheSqliteFile) {
  using platform::storage::SqliteKeyValueStore;
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  fs::path dir = fs::temp_directory_path() / ("tf-notify-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string file = (dir / "prefs.db").string();
  {
    auto opened = SqliteKeyValueStore::Open(file);
    ASSERT_TRUE(opened) << opened.error;
    // The service was built earlier but uses whichever store is installed at the time of the call,
    // so it needs no rebuilding.
    Storage::Install(opened.store.get());
    service.RegisterChannel(Channel());
    service.Schedule(Reminder("kept", {2024, 2, 29, 9, 0, 0}));
    // Switched back before the block ends, because the SQLite store is destroyed there and Storage
    // would be left pointing at it.
    Storage::Install(&store);
  }  // closed without an explicit flush: the service flushed already
  auto reopened = SqliteKeyValueStore::Open(file);
  ASSERT_TRUE(reopened) << reopened.error;
  Storage::Install(reopened.store.get());
  auto scheduled = service.Scheduled();
  Storage::Install(&store);
  // The entries were already read into a local list, so the store can go. It is closed before its
  // directory is removed, as some systems refuse to delete an open file.
  reopened.store.reset();
  fs::remove_all(dir);
  // Checked after the clean-up, because a failing ASSERT returns from the test at once and would
  // skip it.
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].title, "kept");
  EXPECT_EQ(scheduled[0].fireTime, (LocalDateTime{2024, 2, 29, 9, 0, 0}));
}
#endif
