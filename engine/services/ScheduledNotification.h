#pragma once
// One local notification to be shown at a local date and time. Everything not listed keeps the
// platform's zero value: not cancelled when tapped, no group, no style, no repeat.

#include <string>

#include "engine/services/LocalDateTime.h"

namespace engine {

struct ScheduledNotification {
  int id = 0;  // given by the service when scheduled; ignored on the way in
  std::string title;
  std::string text;
  std::string smallIcon;  // icon resource names of the app
  std::string largeIcon;
  std::string channelId;
  LocalDateTime fireTime;  // local wall-clock time, to the second

  friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

}  // namespace engine
