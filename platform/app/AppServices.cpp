/*
 * Sends the game's service calls to the log and makes the services reachable through
 * engine::Services. Install() hands over pointers to the members of AppServices, so the object has
 * to outlive every use made through those pointers.
 */
#include "platform/app/AppServices.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace platform {

void LogAnalytics::ReportLevelStart(const std::string& levelName) {
  engine::Log::Info("Analytics: level " + levelName + " started");
}

void LogAnalytics::ReportLevelFinished(bool completed, int score, const std::string& levelName) {
  engine::Log::Info("Analytics: level " + levelName + (completed ? " completed" : " failed") +
                    ", score " + std::to_string(score));
}

void LogHaptics::Light() { engine::Log::Info("Haptics: light impulse (no motor here)"); }
void LogHaptics::Medium() { engine::Log::Info("Haptics: medium impulse (no motor here)"); }
void LogHaptics::Heavy() { engine::Log::Info("Haptics: heavy impulse (no motor here)"); }

int LogNotifications::Schedule(const engine::ScheduledNotification& notification) {
  // The base class does the scheduling and supplies the id; this override only adds the log line.
  // An id of 0 or less goes back to the caller unlogged.
  int id = RecordingLocalNotifications::Schedule(notification);
  if (id > 0) {
    engine::Log::Info("Notifications: reminder " + std::to_string(id) + " at " +
                      notification.fireTime.ToIsoString() + ": " + notification.title);
  }
  return id;
}

void AppServices::Install() {
  engine::Services::InstallAnalytics(&analytics);
  engine::Services::InstallHaptics(&haptics);
  engine::Services::InstallNotifications(&notifications);
  engine::Services::InstallApplication(&application);
  engine::Services::InstallClock(&clock);
}

// The body runs before the members are destroyed, so engine::Services is given null while the
// services still exist. The entries are cleared whether or not Install() ran.
AppServices::~AppServices() {
  engine::Services::InstallAnalytics(nullptr);
  engine::Services::InstallHaptics(nullptr);
  engine::Services::InstallNotifications(nullptr);
  engine::Services::InstallApplication(nullptr);
  engine::Services::InstallClock(nullptr);
}

}  // namespace platform
