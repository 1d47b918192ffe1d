#pragma once
// An hour-of-day range within which a reminder may fire; both ends inclusive, compared with a
// fractional hour (see NotificationSettings::CalculateTimeWithJustification).

#include <cstdint>
#include <tuple>

#include "engine/storage/Json.h"

namespace Notification::Scripts {

struct TimeRange {
  std::int32_t min = 0;
  std::int32_t max = 0;

  friend bool operator==(const TimeRange&, const TimeRange&) = default;

  static constexpr auto kFields =
      std::make_tuple(engine::Field("min", &TimeRange::min), engine::Field("max", &TimeRange::max));
};

}  // namespace Notification::Scripts
