#pragma once
// The built-in recording versions of every service, together, so a test or the simulator reads
// back what the game did through one object (Services::Recording()).

#include "engine/services/FixedLocalClock.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/services/RecordingApplication.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/RecordingLocalNotifications.h"
#include "engine/services/RecordingPermissions.h"

namespace engine {

struct RecordingServices {
  RecordingAnalytics analytics;
  RecordingHaptics haptics;
  RecordingLocalNotifications notifications;
  RecordingPermissions permissions;
  RecordingApplication application;
  FixedLocalClock clock;
};

}  // namespace engine
