#pragma once
// The thin layer over the device's local-notification and permission services
// (engine::Services::Notifications() and Permissions(), whichever are installed at each call).

#include <string>

#include "engine/core/Component.h"

namespace Notification::Scripts {

class AndroidNotifications : public engine::Component {
 public:
  static constexpr const char* kPostNotificationsPermission =
      "android.permission.POST_NOTIFICATIONS";

  // Asks the user for the notification permission unless it is granted already. The answer is not
  // awaited: scheduling goes ahead either way and the device decides what is shown.
  void RequestAuthorization();

  // Registers (or updates) the channel `id` with high importance and public lock-screen
  // visibility, no group and no custom vibration pattern.
  void RegisterNotificationChannel(const std::string& id, const std::string& channelName,
                                   const std::string& description, bool canBypassDnd,
                                   bool canShowBadge, bool enableLights, bool enableVibration);

  // Schedules one reminder on `channelId` at the local date and time `fireTimeInHours` hours from
  // now (so it keeps the current minute). The service's id for it is not kept.
  void SendNotification(const std::string& title, const std::string& text, int fireTimeInHours,
                        const std::string& smallIcon, const std::string& largeIcon,
                        const std::string& channelId);
};

}  // namespace Notification::Scripts
