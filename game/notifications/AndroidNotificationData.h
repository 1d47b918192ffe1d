/*
 * Pairs a reminder's title and text with their JSON keys; either may hold a string key, which
 * NotificationController resolves when it schedules the reminder.
 */
#pragma once
// The wording of one reminder.

#include <string>
#include <tuple>

#include "engine/storage/Json.h"

namespace Notification::Scripts {

struct AndroidNotificationData {
  std::string title;
  std::string text;

  friend bool operator==(const AndroidNotificationData&, const AndroidNotificationData&) = default;

  static constexpr auto kFields =
      std::make_tuple(engine::Field("title", &AndroidNotificationData::title),
                      engine::Field("text", &AndroidNotificationData::text));
};

}  // namespace Notification::Scripts
