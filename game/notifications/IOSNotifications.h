#pragma once
// The other phone platform's notification layer: a placeholder with no operations until that
// platform gets scheduling. NotificationController holds one so the scene is wired for it.

#include "engine/core/Component.h"

namespace Notification::Scripts {

class IOSNotifications : public engine::Component {};

}  // namespace Notification::Scripts
