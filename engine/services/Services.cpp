/*
 * Picks each platform service at call time: an accessor returns the installed pointer if there is
 * one, otherwise the matching member of the built-in recording set. The pointers sit in one
 * function-local static and the built-ins in another, each constructed on first use, so a call
 * made during another file's static initialisation still finds them. Accessors cache nothing, so
 * an install or a reset shows at the next call, while a reference kept from before still names the
 * earlier service.
 */
#include "engine/services/Services.h"

namespace engine {
namespace {

struct Installed {
  AnalyticsService* analytics = nullptr;
  HapticsService* haptics = nullptr;
  LocalNotificationService* notifications = nullptr;
  PermissionService* permissions = nullptr;
  ApplicationService* application = nullptr;
  LocalClock* clock = nullptr;
};

Installed& Current() {
  static Installed installed;
  return installed;
}

}  // namespace

RecordingServices& Services::Recording() {
  static RecordingServices builtIn;
  return builtIn;
}

AnalyticsService& Services::Analytics() {
  return Current().analytics ? *Current().analytics : Recording().analytics;
}
HapticsService& Services::Haptics() {
  return Current().haptics ? *Current().haptics : Recording().haptics;
}
LocalNotificationService& Services::Notifications() {
  return Current().notifications ? *Current().notifications : Recording().notifications;
}
PermissionService& Services::Permissions() {
  return Current().permissions ? *Current().permissions : Recording().permissions;
}
ApplicationService& Services::Application() {
  return Current().application ? *Current().application : Recording().application;
}
LocalClock& Services::Clock() { return Current().clock ? *Current().clock : Recording().clock; }

void Services::InstallAnalytics(AnalyticsService* service) { Current().analytics = service; }
void Services::InstallHaptics(HapticsService* service) { Current().haptics = service; }
void Services::InstallNotifications(LocalNotificationService* service) {
  Current().notifications = service;
}
void Services::InstallPermissions(PermissionService* service) { Current().permissions = service; }
void Services::InstallApplication(ApplicationService* service) { Current().application = service; }
void Services::InstallClock(LocalClock* clock) { Current().clock = clock; }

void Services::Reset() {
  Current() = Installed{};
  // Assigns into the existing object instead of making a new one, so references taken earlier from
  // Recording() stay valid and see the fresh state.
  Recording() = RecordingServices{};
}

}  // namespace engine
