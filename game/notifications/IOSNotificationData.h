#pragma once
// The wording of one reminder on the other phone platform. Configured with the settings and kept
// for when that platform gets scheduling; nothing reads it yet.

#include <string>
#include <tuple>

#include "engine/storage/Json.h"

namespace Notification::Scripts {

struct IOSNotificationData {
  std::string identifier;
  std::string title;
  std::string body;
  std::string subtitle;

  friend bool operator==(const IOSNotificationData&, const IOSNotificationData&) = default;

  static constexpr auto kFields =
      std::make_tuple(engine::Field("identifier", &IOSNotificationData::identifier),
                      engine::Field("title", &IOSNotificationData::title),
                      engine::Field("body", &IOSNotificationData::body),
                      engine::Field("subtitle", &IOSNotificationData::subtitle));
};

}  // namespace Notification::Scripts
