/*
 * Runs a NotificationController against recording services and a fixed clock, and checks the
 * calls, channels and reminders that come out. The fixture resets the global services and settings
 * around each test, and the controller is started by stepping its scene one frame. Tests then
 * trigger focus changes or a quit, each of which schedules the reminders afresh from the settings.
 * A test with its own settings file creates it before starting the controller, since the start
 * already reads the settings; the others use the bundled asset.
 */
#include "game/notifications/NotificationController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/notifications/NotificationSettings.h"
#include "tests/game/notifications/SettingsFile.h"

namespace Notification::Scripts {
namespace {

using engine::NotificationCall;

// An application that notes how many reminders were scheduled at the moment it was asked to quit.
class QuitProbe : public engine::ApplicationService {
 public:
  void Quit() override {
    scheduledAtQuit.push_back(engine::Services::Notifications().Scheduled().size());
  }
  std::string DataPath() const override { return "."; }
  // Holds one entry for each Quit call, so comparing the whole list checks both how often quitting
  // was asked for and what was scheduled by then.
  std::vector<std::size_t> scheduledAtQuit;
};

class NotificationControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    engine::Storage::Install(&store);
    engine::Services::Reset();
    // The clock goes in after the reset, so the reset cannot displace it.
    engine::Services::InstallClock(&clock);
    NotificationSettings::ResetForTests();
    NotificationSettings::SetResourceRoot(std::string(TF_SOURCE_DIR) + "/assets");
  }
  void TearDown() override {
    NotificationSettings::ResetForTests();
    ResourceFolder::ResetRoot();
    engine::Services::Reset();
    // The store is a member of the fixture and is destroyed after this method, so the global
    // storage must let go of it here.
    engine::Storage::Install(nullptr);
    engine::Log::SetStderrEnabled(true);
  }

  // The controller's scene object as the scene authors it; Start runs on the first frame.
  NotificationController* BuildController() {
    engine::GameObject* object = scene.CreateGameObject("Notifications");
    auto* android = object->AddComponent<AndroidNotifications>();
    auto* ios = object->AddComponent<IOSNotifications>();
    auto* controller = object->AddComponent<NotificationController>();
    // Both platform components are attached before any frame runs, because Start runs in the first
    // Step and would otherwise find them unset.
    controller->androidNotifications = android;
    controller->iosNotifications = ios;
    return controller;
  }
  NotificationController* StartController() {
    NotificationController* controller = BuildController();
    scene.Step(1.0 / 60.0);
    return controller;
  }

  // Keeps the scheduled order, so comparing the result with a list also checks which text went
  // with which delay.
  static std::vector<std::string> Texts(
      const std::vector<engine::ScheduledNotification>& scheduled) {
    std::vector<std::string> texts;
    for (auto& n : scheduled) texts.push_back(n.text);
    return texts;
  }

  engine::MemoryKeyValueStore store;
  // 14:10 lies between the example ranges 10-13 and 18-21, so a delay of whole days has to be
  // moved, while one of 4 hours lands in a range unchanged.
  engine::FixedLocalClock clock{{2024, 1, 1, 14, 10, 0}};
  engine::Scene scene;
  // Bound when the fixture is constructed, before SetUp resets the services; the tests rely on
  // Reset keeping this same object.
  engine::RecordingServices& recording = engine::Services::Recording();
};

TEST_F(NotificationControllerTest, StartClearsEverythingAsksPermissionAndRegistersTheChannel) {
  testing::SettingsFile file;
  file.Write(testing::ThreeReminders(false));
  engine::Services::Notifications().Schedule(
      {0, "old", "left over", "s", "l", "reminders", {2024, 1, 2, 9, 0, 0}});
  // Forgets the call made by planting the old reminder, so the exact list compared below holds the
  // controller's calls alone.
  recording.notifications.Clear();

  StartController();

  EXPECT_TRUE(engine::Services::Notifications().Scheduled().empty());
  EXPECT_EQ(recording.notifications.calls(),
            (std::vector<NotificationCall>{NotificationCall::RemoveAllDisplayed,
                                           NotificationCall::CancelAllScheduled,
                                           NotificationCall::RegisterChannel}));
  EXPECT_EQ(recording.permissions.requests(),
            std::vector<std::string>{"android.permission.POST_NOTIFICATIONS"});

  // The bypass, badge and vibration flags in the written file are the opposite of a new asset's
  // defaults, so a flag that was not passed on would show. Importance and lock screen visibility
  // are not in the file.
  engine::NotificationChannel expected;
  expected.id = "reminders";
  expected.name = "Reminders";
  expected.description = "Come back";
  expected.importance = engine::NotificationChannel::ImportanceHigh;
  expected.canBypassDnd = true;
  expected.canShowBadge = false;
  expected.enableLights = true;
  expected.enableVibration = false;
  expected.lockScreenVisibility = engine::NotificationChannel::VisibilityPublic;
  EXPECT_EQ(engine::Services::Notifications().Channels(),
            std::vector<engine::NotificationChannel>{expected});
  // Pins the numbers behind the named constants; the comparison above would still pass if a
  // constant changed its value.
  EXPECT_EQ(expected.importance, 4);
  EXPECT_EQ(expected.lockScreenVisibility, 1);
}

TEST_F(NotificationControllerTest, PermissionAlreadyGrantedIsNotAskedAgain) {
  // Must be set before the controller starts, as the permission is asked for during the start.
  recording.permissions.SetGranted("android.permission.POST_NOTIFICATIONS", true);
  StartController();
  EXPECT_TRUE(recording.permissions.requests().empty());
  EXPECT_EQ(engine::Services::Notifications().Channels().size(), 1u)
      << "the bundled settings' channel";
}

TEST_F(NotificationControllerTest, EveryFocusChangeReplacesTheRemindersInsideTheAllowedHours) {
  testing::SettingsFile file;
  file.Write(testing::ThreeReminders(false));
  NotificationController* controller = StartController();

  controller->OnApplicationFocus(false);
  auto scheduled = engine::Services::Notifications().Scheduled();
  ASSERT_EQ(scheduled.size(), 3u);
  EXPECT_EQ(Texts(scheduled), (std::vector<std::string>{"A", "B", "C"}))
      << "shuffling off: configured order";
  // 18:10 is inside 18-21: 4 h. 14:10 a day or two ahead lies between the ranges: wait 4 h more.
  // Every reminder keeps the minute of the moment it was scheduled.
  EXPECT_EQ(scheduled[0].fireTime, (engine::LocalDateTime{2024, 1, 1, 18, 10, 0}));
  EXPECT_EQ(scheduled[1].fireTime, (engine::LocalDateTime{2024, 1, 2, 18, 10, 0}));
  EXPECT_EQ(scheduled[2].fireTime, (engine::LocalDateTime{2024, 1, 3, 18, 10, 0}));
  EXPECT_EQ(scheduled[0].title, "T0");
  EXPECT_EQ(scheduled[0].smallIcon, "small");
  EXPECT_EQ(scheduled[0].largeIcon, "large");
  EXPECT_EQ(scheduled[0].channelId, "reminders");

  // From here the first reminder's 4 hours lead to hour 25, past 21. The wait becomes the 3 hours
  // left to hour 24 plus 10, so 13 hours in all.
  clock.Set({2024, 1, 1, 21, 30, 0});
  controller->OnApplicationFocus(true);
  scheduled = engine::Services::Notifications().Scheduled();
  ASSERT_EQ(scheduled.size(), 3u) << "replaced, not added";
  EXPECT_EQ(Texts(scheduled), (std::vector<std::string>{"A", "B", "C"}));
  // 01:30 (25.5 h) is past the last range: 10:30 the next morning.
  EXPECT_EQ(scheduled[0].fireTime, (engine::LocalDateTime{2024, 1, 2, 10, 30, 0}));
  EXPECT_EQ(recording.notifications.CountOf(NotificationCall::CancelAllScheduled), 3)
      << "once at start, once per pass";
}

TEST_F(NotificationControllerTest, ShufflingPairsTheDelaysWithVaryingTexts) {
  // The bundled settings shuffle their texts.
  NotificationController* controller = StartController();
  const NotificationSettings* settings = NotificationSettings::Instance();
  ASSERT_NE(settings, nullptr);
  std::set<std::string> configured;
  // Read from the shared settings whose list the shuffle reorders in place; a set is not affected
  // by that order.
  for (auto& data : settings->androidNotifications) configured.insert(data.text);

  std::set<std::vector<std::string>> pairings;
  for (int pass = 0; pass < 20; ++pass) {
    // Alternates gaining and losing focus, as both schedule a new set of reminders.
    controller->OnApplicationFocus(pass % 2 == 0);
    std::vector<std::string> texts = Texts(engine::Services::Notifications().Scheduled());
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), 3u)
        << "three different texts";
    for (auto& text : texts) EXPECT_TRUE(configured.count(text)) << text;
    pairings.insert(texts);
  }
  // With three or more texts a fair shuffle has at least six orders of the first three, so twenty
  // equal passes have a chance of at most one in 6 to the 19th.
  EXPECT_GT(pairings.size(), 1u);
}

TEST_F(NotificationControllerTest, QuitSchedulesTheRemindersBeforeAskingToQuit) {
  testing::SettingsFile file;
  file.Write(testing::ThreeReminders(true));
  QuitProbe application;
  engine::Services::InstallApplication(&application);
  NotificationController* controller = StartController();

  controller->SetNotificationOnApplicationQuit();
  // A single entry of 3 means Quit was called once, with all three reminders already in place.
  EXPECT_EQ(application.scheduledAtQuit, std::vector<std::size_t>{3});
}

TEST_F(NotificationControllerTest, UnreadableSettingsScheduleNothingAndDoNotCrash) {
  testing::SettingsFile file;  // never written
  // Installed before the start, so that errors logged while starting are caught as well.
  engine::RecordingLogSink log;
  NotificationController* controller = StartController();
  controller->OnApplicationFocus(false);
  controller->SetNotificationOnApplicationQuit();

  EXPECT_TRUE(engine::Services::Notifications().Channels().empty());
  EXPECT_TRUE(engine::Services::Notifications().Scheduled().empty());
  EXPECT_EQ(recording.permissions.RequestCount("android.permission.POST_NOTIFICATIONS"), 1)
      << "the permission does not depend on the settings";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.path()));
  // No QuitProbe is installed here, so the quit is counted by the recording application.
  EXPECT_EQ(recording.application.quitCount(), 1) << "quitting still works";
}

TEST_F(NotificationControllerTest, DelaysWithoutATextAreSkippedWithAnError) {
  testing::SettingsFile file;
  file.Write(
      R"({"channelId":"reminders","isShuffleNotificationData":false,)"
      R"("androidNotifications":[{"title":"T0","text":"A"}],)"
      R"("timeRanges":[{"min":10,"max":13},{"min":18,"max":21}],"notificationTimes":[4,24]})");
  NotificationController* controller = StartController();
  // Installed after the start, so the error found below comes from the focus change. Delays and
  // texts are paired by index: 4 goes with A, and 24 has no partner.
  engine::RecordingLogSink log;
  controller->OnApplicationFocus(false);
  EXPECT_EQ(Texts(engine::Services::Notifications().Scheduled()), std::vector<std::string>{"A"});
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "2 notificationTimes but only 1 androidNotifications"));
}

}  // namespace
}  // namespace Notification::Scripts
