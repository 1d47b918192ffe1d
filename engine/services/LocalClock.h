#pragma once
// The device's local clock: the wall-clock date and time the player sees.

#include <cstdint>

#include "engine/services/LocalDateTime.h"

namespace engine {

class LocalClock {
 public:
  virtual ~LocalClock() = default;

  // The current local date and time, to the second.
  virtual LocalDateTime Now() const = 0;

  // Now() moved by `hours` on the calendar (see LocalDateTime::PlusHours).
  LocalDateTime NowPlusHours(std::int64_t hours) const { return Now().PlusHours(hours); }
};

}  // namespace engine
