#pragma once
// The device's local-notification service: channels, and notifications scheduled at a local date
// and time. Calls return at once; the device shows notifications on its own.

#include <vector>

#include "engine/services/NotificationChannel.h"
#include "engine/services/ScheduledNotification.h"

namespace engine {

class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;

  // Creates the channel, or updates the one with the same id.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Schedules `notification` and returns its new id (> 0), or 0 when it was refused (a fire time
  // that is not a valid date and time). The notification's own `id` is ignored.
  virtual int Schedule(const ScheduledNotification& notification) = 0;
  // Removes every notification of the app that is on display.
  virtual void RemoveAllDisplayed() = 0;
  // Cancels every notification of the app that is scheduled and not yet shown.
  virtual void CancelAllScheduled() = 0;

  // Pending notifications in the order they were scheduled.
  virtual std::vector<ScheduledNotification> Scheduled() const = 0;
  // Registered channels in the order they were first registered.
  virtual std::vector<NotificationChannel> Channels() const = 0;
};

}  // namespace engine
