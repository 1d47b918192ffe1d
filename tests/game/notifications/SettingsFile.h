#pragma once
// A settings file of a test's own: written under the temporary folder with a name taken from the
// running test (tests run in parallel), pointed at by NotificationSettings, removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/notifications/NotificationSettings.h"

namespace Notification::Scripts::testing {

class SettingsFile {
 public:
  SettingsFile() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string("trayfall-") + info->test_suite_name() + "-" + info->name() + ".json";
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = (std::filesystem::temp_directory_path() / name).string();
    NotificationSettings::OverridePath(path_);
  }
  ~SettingsFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  void Write(const std::string& text) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << text;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Three delays over three texts, the example hour ranges, shuffling as asked.
inline std::string ThreeReminders(bool shuffle) {
  return std::string(
             R"({"channelId":"reminders","chanelName":"Reminders","channelDescription":"Come back",)") +
         R"("canBypassDnd":true,"canShowBadge":false,"enableLights":true,"enableVibration":false,)" +
         R"("smallIcon":"small","largeIcon":"large","isShuffleNotificationData":)" +
         (shuffle ? "true" : "false") +
         R"(,"androidNotifications":[{"title":"T0","text":"A"},{"title":"T1","text":"B"},{"title":"T2","text":"C"}],)" +
         R"("timeRanges":[{"min":10,"max":13},{"min":18,"max":21}],"notificationTimes":[4,24,48]})";
}

}  // namespace Notification::Scripts::testing
