#pragma once
// The services of the running app: what a phone would do for the game, done here by writing log
// lines (analytics, haptics, reminders), keeping the reminders' schedule in the store, and ending
// the app when it asks to quit. Install() puts them in place; the destructor takes them out.

#include <string>

#include "engine/services/AnalyticsService.h"
#include "engine/services/ApplicationService.h"
#include "engine/services/HapticsService.h"
#include "engine/services/RecordingLocalNotifications.h"
#include "engine/services/SystemLocalClock.h"

namespace platform {

class LogAnalytics : public engine::AnalyticsService {
 public:
  void ReportLevelStart(const std::string& levelName) override;
  void ReportLevelFinished(bool completed, int score, const std::string& levelName) override;
};

// No vibration motor on a computer: each impulse is a log line, so a player can still see it.
class LogHaptics : public engine::HapticsService {
 public:
  void Light() override;
  void Medium() override;
  void Heavy() override;
};

// Keeps channels and schedule in the store like the headless version and logs each reminder, as
// the desktop has no notification centre of the game's own.
class LogNotifications : public engine::RecordingLocalNotifications {
 public:
  int Schedule(const engine::ScheduledNotification& notification) override;
};

// Quit ends the frame loop after the current frame.
class AppApplication : public engine::ApplicationService {
 public:
  explicit AppApplication(std::string dataPath) : dataPath_(std::move(dataPath)) {}
  void Quit() override { quitRequested_ = true; }
  std::string DataPath() const override { return dataPath_; }
  bool quitRequested() const { return quitRequested_; }

 private:
  std::string dataPath_;
  bool quitRequested_ = false;
};

struct AppServices {
  explicit AppServices(std::string dataPath) : application(std::move(dataPath)) {}
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;
  void Install();

  LogAnalytics analytics;
  LogHaptics haptics;
  LogNotifications notifications;
  AppApplication application;
  engine::SystemLocalClock clock;
};

}  // namespace platform
