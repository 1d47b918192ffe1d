#pragma once
// The one access point of the platform services. Until a front-end installs its own, each answers
// with the built-in recording version (Recording()), so headless runs and tests need no set-up.
//
// Install...(service) does not take ownership: the service must outlive its installation.
// Install...(nullptr) restores the built-in. Main thread only, like everything the game calls.

#include "engine/services/AnalyticsService.h"
#include "engine/services/ApplicationService.h"
#include "engine/services/HapticsService.h"
#include "engine/services/LocalClock.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/services/PermissionService.h"
#include "engine/services/RecordingServices.h"

namespace engine {

class Services {
 public:
  static AnalyticsService& Analytics();
  static HapticsService& Haptics();
  static LocalNotificationService& Notifications();
  static PermissionService& Permissions();
  static ApplicationService& Application();
  static LocalClock& Clock();

  static void InstallAnalytics(AnalyticsService* service);
  static void InstallHaptics(HapticsService* service);
  static void InstallNotifications(LocalNotificationService* service);
  static void InstallPermissions(PermissionService* service);
  static void InstallApplication(ApplicationService* service);
  static void InstallClock(LocalClock* clock);

  // The built-in recording versions, whether installed or not.
  static RecordingServices& Recording();
  // Reinstalls every built-in and gives them a fresh state (no records, nothing granted, the
  // default clock time and data path). Stored channels and schedule live in the key-value store
  // and stay there.
  static void Reset();
};

}  // namespace engine
