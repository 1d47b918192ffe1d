#pragma once
// A local clock that stands still until told otherwise: tests and the simulator set the moment
// and move it by hand, independent of the machine's clock and time zone.

#include <cstdint>

#include "engine/services/LocalClock.h"

namespace engine {

class FixedLocalClock : public LocalClock {
 public:
  // 2024-01-01 12:00:00 unless set.
  static constexpr LocalDateTime kDefaultStart{2024, 1, 1, 12, 0, 0};

  FixedLocalClock() = default;
  explicit FixedLocalClock(LocalDateTime start) : now_(start) {}

  LocalDateTime Now() const override { return now_; }

  // Expects a valid value (LocalDateTime::IsValid).
  void Set(LocalDateTime now) { now_ = now; }
  void AdvanceSeconds(std::int64_t seconds) { now_ = now_.PlusSeconds(seconds); }
  void AdvanceHours(std::int64_t hours) { now_ = now_.PlusHours(hours); }

 private:
  LocalDateTime now_ = kDefaultStart;
};

}  // namespace engine
