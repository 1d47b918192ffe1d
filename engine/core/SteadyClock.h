#pragma once
// std::chrono::steady_clock with its time read straight from the monotonic clock, as the
// standard library reads it. The library's own now() can throw a system_error, which brings
// error texts and printf into the web build for a clock that cannot fail there.

#include <chrono>

namespace engine {

struct SteadyClock : std::chrono::steady_clock {
  static time_point now() noexcept;
};

}  // namespace engine
