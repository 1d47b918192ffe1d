#pragma once
// The configuration of the local reminders: the channel they are posted on, the icons, the texts,
// the delays at which they are scheduled and the hours of the day within which they may fire.
// Loaded from the asset "NotificationSettings" (assets/NotificationSettings.json) on first use;
// the in-memory asset is shared, so a shuffle reorders the texts for the rest of the run (the file
// is never written).
//
// The configuration is expected to have at least as many texts as delays and at least two hour
// ranges, each with min <= max, the earlier one first.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/storage/Json.h"
#include "game/content/AssetPathAttribute.h"
#include "game/notifications/AndroidNotificationData.h"
#include "game/notifications/IOSNotificationData.h"
#include "game/notifications/ScriptableSingleton.h"
#include "game/notifications/TimeRange.h"

namespace Notification::Scripts {

class NotificationSettings : public ScriptableSingleton<NotificationSettings> {
 public:
  static constexpr game::AssetPathAttribute kAssetPath{"NotificationSettings"};

  std::string channelId;  // also the channel every reminder is sent on
  std::string chanelName;
  std::string channelDescription;
  bool canBypassDnd = false;
  bool canShowBadge = true;
  bool enableLights = true;
  bool enableVibration = true;
  std::string smallIcon = "icon_0";  // icon resource names of the app
  std::string largeIcon = "icon_1";

 private:
  bool isShuffleNotificationData = true;

 public:
  std::vector<AndroidNotificationData>
      androidNotifications;                           // entry i goes with notificationTimes[i]
  std::string categoryIdentifier;                     // other platform; not used yet
  std::string threadIdentifier = "thread1";           // other platform; not used yet
  std::vector<IOSNotificationData> iosNotifications;  // other platform; not used yet
  std::vector<TimeRange> timeRanges;                  // hours of the day a reminder may fire in
  std::vector<std::int32_t> notificationTimes;        // delays in hours, one reminder each

  bool IsShuffleNotificationData() const { return isShuffleNotificationData; }
  void SetShuffleNotificationData(bool shuffle) { isShuffleNotificationData = shuffle; }

  // Reorders androidNotifications at random when the settings ask for it; otherwise leaves it.
  void ShuffleAndroidNotificationData();
  // The same for iosNotifications.
  void ShuffleIOSNotificationData();

  // The delay, in whole hours from now, at which a reminder configured `time` hours ahead should
  // fire so that it lands inside one of timeRanges, judged on the local clock's current hour and
  // minute. A time already inside a range is kept. Otherwise the reminder moves to the start of
  // the next range of the day (the first range once past the second), plus the whole of `time`
  // when it is a day or more. The hour is not wrapped past midnight before the ranges are
  // compared, so "now + 6 h" at 20:00 counts as hour 26, past the last range.
  // With no ranges every time is kept; with only one, it stands in for the missing second one.
  int CalculateTimeWithJustification(int time) const;

  // The most hours ahead a reminder may be configured: a year. Larger delays overflowed the fire
  // time's arithmetic.
  static constexpr int kMaxNotificationHours = 24 * 365;
  // "" when the asset can be used; else the first problem with its key path, e.g.
  // "notificationTimes[2]: 2147483647 is outside 0 to 8760". Checked by the loader.
  std::string ContentProblem() const;

  static constexpr auto kFields = std::make_tuple(
      engine::Field("channelId", &NotificationSettings::channelId),
      engine::Field("chanelName", &NotificationSettings::chanelName),
      engine::Field("channelDescription", &NotificationSettings::channelDescription),
      engine::Field("canBypassDnd", &NotificationSettings::canBypassDnd),
      engine::Field("canShowBadge", &NotificationSettings::canShowBadge),
      engine::Field("enableLights", &NotificationSettings::enableLights),
      engine::Field("enableVibration", &NotificationSettings::enableVibration),
      engine::Field("smallIcon", &NotificationSettings::smallIcon),
      engine::Field("largeIcon", &NotificationSettings::largeIcon),
      engine::Field("isShuffleNotificationData", &NotificationSettings::isShuffleNotificationData),
      engine::Field("androidNotifications", &NotificationSettings::androidNotifications),
      engine::Field("categoryIdentifier", &NotificationSettings::categoryIdentifier),
      engine::Field("threadIdentifier", &NotificationSettings::threadIdentifier),
      engine::Field("iosNotifications", &NotificationSettings::iosNotifications),
      engine::Field("timeRanges", &NotificationSettings::timeRanges),
      engine::Field("notificationTimes", &NotificationSettings::notificationTimes));
};

}  // namespace Notification::Scripts
