#pragma once
// One local notification to be shown at a local date and time. Everything not listed keeps the
// platform's zero value: not cancelled when tapped, no group, no style, no repeat.

#include <string>
#include <tuple>

#include "engine/services/LocalDateTime.h"
#include "engine/storage/Json.h"

namespace engine {

struct ScheduledNotification {
  int id = 0;  // given by the service when scheduled; ignored on the way in
  std::string title;
  std::string text;
  std::string smallIcon;  // icon resource names of the app
  std::string largeIcon;
  std::string channelId;
  LocalDateTime fireTime;  // local wall-clock time, to the second

  static constexpr auto kFields = std::make_tuple(
      Field("id", &ScheduledNotification::id), Field("title", &ScheduledNotification::title),
      Field("text", &ScheduledNotification::text),
      Field("smallIcon", &ScheduledNotification::smallIcon),
      Field("largeIcon", &ScheduledNotification::largeIcon),
      Field("channelId", &ScheduledNotification::channelId),
      Field("fireTime", &ScheduledNotification::fireTime));

  friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

// A local date and time is stored as its ISO text, "2024-03-05T21:30:00".
template <>
struct JsonCodec<LocalDateTime> {
  static Json Write(const LocalDateTime& value) { return value.ToIsoString(); }
  static void Read(const Json& json, LocalDateTime& out, json_detail::ReadContext&) {
    if (!json.is_string()) json_detail::Expected("a local date and time", json);
    auto parsed = LocalDateTime::ParseIso(json.get<std::string>());
    if (!parsed) throw json_detail::Problem{"not a local date and time: " + json.dump()};
    out = *parsed;
  }
};

}  // namespace engine
