#pragma once
// Keeps a fresh set of local reminders scheduled on the device. At scene start it clears the
// app's notifications, asks for the permission and registers the channel; whenever the app gains
// or loses focus, and before it quits through SetNotificationOnApplicationQuit, it replaces the
// whole schedule with one reminder per configured delay (NotificationSettings).
//
// Settings that cannot be loaded (already logged by the loader) leave the channel unregistered
// and nothing scheduled; a delay without a text is skipped with an error.

#include "engine/core/Component.h"
#include "game/notifications/AndroidNotifications.h"
#include "game/notifications/IOSNotifications.h"

namespace Notification::Scripts {

class NotificationController : public engine::Component {
 public:
  engine::Ref<AndroidNotifications> androidNotifications;  // every call goes through it
  engine::Ref<IOSNotifications> iosNotifications;          // held, not used

  // Called by the front-end whenever the app gains or loses focus; both reschedule.
  void OnApplicationFocus(bool focus);
  // Bound to the quit control: reschedules, then asks the application to quit.
  void SetNotificationOnApplicationQuit();

 protected:
  void Start() override;

 private:
  void ClearAllNotifications();
  void ScheduleNotifications();
  // The service layer, or nullptr after logging that the scene did not set it.
  AndroidNotifications* Service();
};

}  // namespace Notification::Scripts
