#pragma once
// The headless and desktop notification service: delivers nothing, keeps the channels and the
// schedule in the key-value store (Storage::Prefs(), whichever is installed at the time of each
// call) so they outlive the run like the device's own, and records every call in order.
//
// Stored form: two compact JSON lists, flushed at every change.
//   "LocalNotifications.Channels":  [{"id","name","description","importance","canBypassDnd",
//                                     "canShowBadge","enableLights","enableVibration",
//                                     "lockScreenVisibility"}, ...]
//   "LocalNotifications.Scheduled": [{"id","title","text","smallIcon","largeIcon","channelId",
//                                     "fireTime":"YYYY-MM-DDTHH:MM:SS"}, ...]
// A stored list that cannot be read is logged as a warning and treated as empty (and replaced by
// the next change): the schedule is rebuilt whole at every focus change, so nothing lasting is
// lost.

#include <string>
#include <vector>

#include "engine/services/LocalNotificationService.h"

namespace engine {

enum class NotificationCall { RegisterChannel, Schedule, RemoveAllDisplayed, CancelAllScheduled };

class RecordingLocalNotifications : public LocalNotificationService {
 public:
  static constexpr const char* kScheduledKey = "LocalNotifications.Scheduled";
  static constexpr const char* kChannelsKey = "LocalNotifications.Channels";

  void RegisterChannel(const NotificationChannel& channel) override;
  // Also logs a warning when the channel is not registered (the device would drop it).
  int Schedule(const ScheduledNotification& notification) override;
  void RemoveAllDisplayed() override;
  void CancelAllScheduled() override;
  std::vector<ScheduledNotification> Scheduled() const override;
  std::vector<NotificationChannel> Channels() const override;

  // Every call, in order (refused schedules included).
  const std::vector<NotificationCall>& calls() const { return calls_; }
  int CountOf(NotificationCall call) const;
  // Forgets the calls; the stored channels and schedule stay.
  void Clear() { calls_.clear(); }

 private:
  std::vector<NotificationCall> calls_;
};

}  // namespace engine
