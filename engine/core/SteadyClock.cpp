/*
 * Sums the monotonic clock's seconds and nanoseconds before casting to the clock's duration, so
 * neither part is rounded alone.
 */
#include "engine/core/SteadyClock.h"

#include <time.h>

namespace engine {

SteadyClock::time_point SteadyClock::now() noexcept {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return time_point(std::chrono::duration_cast<duration>(std::chrono::seconds(ts.tv_sec) +
                                                         std::chrono::nanoseconds(ts.tv_nsec)));
}

}  // namespace engine
