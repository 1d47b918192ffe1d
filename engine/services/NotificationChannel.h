#pragma once
// A notification channel as registered with the device: the user-facing category reminders are
// posted on. It has no channel group and no custom vibration pattern.

#include <string>
#include <tuple>

#include "engine/storage/Json.h"

namespace engine {

struct NotificationChannel {
  // Values of `importance` and `lockScreenVisibility` as the phone platform numbers them.
  static constexpr int ImportanceDefault = 3;
  static constexpr int ImportanceHigh = 4;
  static constexpr int VisibilityPrivate = 0;
  static constexpr int VisibilityPublic = 1;

  std::string id;
  std::string name;
  std::string description;
  int importance = ImportanceDefault;
  bool canBypassDnd = false;
  bool canShowBadge = true;
  bool enableLights = true;
  bool enableVibration = true;
  int lockScreenVisibility = VisibilityPrivate;

  static constexpr auto kFields = std::make_tuple(
      Field("id", &NotificationChannel::id), Field("name", &NotificationChannel::name),
      Field("description", &NotificationChannel::description),
      Field("importance", &NotificationChannel::importance),
      Field("canBypassDnd", &NotificationChannel::canBypassDnd),
      Field("canShowBadge", &NotificationChannel::canShowBadge),
      Field("enableLights", &NotificationChannel::enableLights),
      Field("enableVibration", &NotificationChannel::enableVibration),
      Field("lockScreenVisibility", &NotificationChannel::lockScreenVisibility));

  friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

}  // namespace engine
