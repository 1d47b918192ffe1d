/*
 * Validates the configured delays, shuffles the reminder texts and moves a delay into the
 * permitted hours. ScriptableSingleton calls ContentProblem on load, so an asset with an
 * out-of-range delay never becomes the shared instance. The shuffles reorder lists in place, while
 * the delay calculation changes no field and depends on timeRanges and the clock.
 */
#include "game/notifications/NotificationSettings.h"

#include "engine/services/Services.h"
#include "game/notifications/ShuffleData.h"

namespace Notification::Scripts {

void NotificationSettings::ShuffleAndroidNotificationData() {
  if (isShuffleNotificationData) ShuffleData::Shuffle(androidNotifications);
}

void NotificationSettings::ShuffleIOSNotificationData() {
  if (isShuffleNotificationData) ShuffleData::Shuffle(iosNotifications);
}

std::string NotificationSettings::ContentProblem() const {
  for (std::size_t i = 0; i < notificationTimes.size(); ++i) {
    const int hours = notificationTimes[i];
    if (hours < 0 || hours > kMaxNotificationHours) {
      return "notificationTimes[" + std::to_string(i) + "]: " + std::to_string(hours) +
             " is outside 0 to " + std::to_string(kMaxNotificationHours);
    }
  }
  return "";
}

int NotificationSettings::CalculateTimeWithJustification(int time) const {
  const engine::LocalDateTime now = engine::Services::Clock().Now();
  // Whole days drop out here: at 20:30, delays of 6 and 30 hours both give 26.5.
  const float nowHour =
      static_cast<float>(now.minute) / 60.0f + static_cast<float>(now.hour + time % 24);

  for (const TimeRange& range : timeRanges) {
    if (static_cast<float>(range.min) <= nowHour && nowHour <= static_cast<float>(range.max))
      return time;
  }
  // Must come before the indexing below, which needs at least one range.
  if (timeRanges.empty()) return time;

  const TimeRange& r0 = timeRanges[0];
  const TimeRange& r1 = timeRanges.size() > 1 ? timeRanges[1] : timeRanges[0];
  int targetHour;
  if (nowHour < static_cast<float>(r0.min) || nowHour > static_cast<float>(r1.max)) {
    targetHour = r0.min;
  } else if (nowHour > static_cast<float>(r0.max) && nowHour < static_cast<float>(r1.min)) {
    targetHour = r1.min;
  } else {
    // Only reachable with a range whose min exceeds its max.
    targetHour = static_cast<int>(nowHour);
  }

  // The clock is read again: the delay is counted from the hour at the moment of this answer.
  const int hourNow = engine::Services::Clock().Now().hour;
  // At 20:30 with ranges 9-12 and 18-21, a 6-hour delay gives 26.5, so the target is 9 and the
  // delay 24 - 20 + 9 = 13.
  int delay = targetHour < hourNow ? 24 - hourNow + targetHour : targetHour - hourNow;
  delay %= 24;
  return time < 24 ? delay : delay + time;
}

}  // namespace Notification::Scripts
