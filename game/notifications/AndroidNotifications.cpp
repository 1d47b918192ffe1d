/*
 * Packs plain arguments into the engine's channel and reminder records and hands them to the
 * installed services. The class keeps no state, and a reminder refers to its channel only by id.
 * Recent Android versions do not show a notification whose channel does not exist, so the channel
 * has to be registered first.
 */
#include "game/notifications/AndroidNotifications.h"

#include "engine/services/Services.h"

namespace Notification::Scripts {

void AndroidNotifications::RequestAuthorization() {
  engine::PermissionService& permissions = engine::Services::Permissions();
  if (!permissions.HasPermission(kPostNotificationsPermission)) {
    permissions.RequestPermission(kPostNotificationsPermission);
  }
}

void AndroidNotifications::RegisterNotificationChannel(const std::string& id,
                                                       const std::string& channelName,
                                                       const std::string& description,
                                                       bool canBypassDnd, bool canShowBadge,
                                                       bool enableLights, bool enableVibration) {
  engine::NotificationChannel channel;
  channel.id = id;
  channel.name = channelName;
  channel.description = description;
  channel.importance = engine::NotificationChannel::ImportanceHigh;
  // Android lets an app change little about a channel that already exists, so new values for
  // lights or vibration may need a new id to take effect.
  channel.canBypassDnd = canBypassDnd;
  channel.canShowBadge = canShowBadge;
  channel.enableLights = enableLights;
  channel.enableVibration = enableVibration;
  channel.lockScreenVisibility = engine::NotificationChannel::VisibilityPublic;
  engine::Services::Notifications().RegisterChannel(channel);
}

void AndroidNotifications::SendNotification(const std::string& title, const std::string& text,
                                            int fireTimeInHours, const std::string& smallIcon,
                                            const std::string& largeIcon,
                                            const std::string& channelId) {
  engine::ScheduledNotification notification;
  notification.title = title;
  notification.text = text;
  notification.smallIcon = smallIcon;
  notification.largeIcon = largeIcon;
  notification.channelId = channelId;
  // A delay, not an hour of the day: 5 at 14:20 gives 19:20.
  notification.fireTime = engine::Services::Clock().NowPlusHours(fireTimeInHours);
  engine::Services::Notifications().Schedule(notification);
}

}  // namespace Notification::Scripts
