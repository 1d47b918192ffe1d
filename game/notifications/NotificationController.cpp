/*
 * Keeps the device's pending reminders in step with the settings by wiping and rebuilding them,
 * never by adding to them. Start clears old ones, asks for permission and registers the channel;
 * each focus change, and quitting through this class, then schedules a new set. The settings
 * instance supplies the delays and texts, and the attached component passes them on.
 */
#include "game/notifications/NotificationController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/content/Strings.h"
#include "game/notifications/NotificationSettings.h"

namespace Notification::Scripts {

void NotificationController::Start() {
  // Comes before the checks, so old reminders go even when the service or the settings are
  // missing.
  ClearAllNotifications();
  AndroidNotifications* service = Service();
  if (!service) return;
  service->RequestAuthorization();
  NotificationSettings* settings = NotificationSettings::Instance();
  if (!settings) return;
  // The settings may name string keys for their texts, in the language in use.
  service->RegisterNotificationChannel(
      settings->channelId, game::Strings::TextOrKey(settings->chanelName),
      game::Strings::TextOrKey(settings->channelDescription), settings->canBypassDnd,
      settings->canShowBadge, settings->enableLights, settings->enableVibration);
}

void NotificationController::OnApplicationFocus(bool focus) {
  // Gaining and losing focus both start from a clean schedule.
  (void)focus;
  ScheduleNotifications();
}

void NotificationController::SetNotificationOnApplicationQuit() {
  // Has to precede Quit, after which this code may get no further chance to run.
  ScheduleNotifications();
  engine::Services::Application().Quit();
}

void NotificationController::ClearAllNotifications() {
  engine::LocalNotificationService& notifications = engine::Services::Notifications();
  notifications.RemoveAllDisplayed();
  notifications.CancelAllScheduled();
}

void NotificationController::ScheduleNotifications() {
  // Without this, each focus change would add another full set of reminders.
  ClearAllNotifications();
  AndroidNotifications* service = Service();
  NotificationSettings* settings = NotificationSettings::Instance();
  if (!service || !settings) return;
  // Has to come before the loop, which takes texts by position.
  settings->ShuffleAndroidNotificationData();
  for (std::size_t i = 0; i < settings->notificationTimes.size(); ++i) {
    // Delay i takes text i. With 4 delays and 3 texts, the first three are scheduled and the
    // fourth logs one error and ends the loop; surplus texts are simply not used.
    if (i >= settings->androidNotifications.size()) {
      engine::Log::Error("Notifications: " + std::to_string(settings->notificationTimes.size()) +
                         " notificationTimes but only " +
                         std::to_string(settings->androidNotifications.size()) +
                         " androidNotifications; the delays without a text are not scheduled");
      break;
    }
    const AndroidNotificationData& data = settings->androidNotifications[i];
    service->SendNotification(
        game::Strings::TextOrKey(data.title), game::Strings::TextOrKey(data.text),
        settings->CalculateTimeWithJustification(settings->notificationTimes[i]),
        settings->smallIcon, settings->largeIcon, settings->channelId);
  }
}

// Can return null, after logging, so callers test the result before using it.
AndroidNotifications* NotificationController::Service() {
  if (!androidNotifications) {
    engine::Log::Error(
        "Notifications: NotificationController has no androidNotifications; nothing is scheduled");
  }
  return androidNotifications.get();
}

}  // namespace Notification::Scripts
