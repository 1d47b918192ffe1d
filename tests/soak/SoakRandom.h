#pragma once
// The soak's own generator: the same numbers for a seed on every platform and standard library
// (the standard distributions are not), so a seed printed by one build replays on another.

#include <cstdint>

namespace soak {

class SoakRandom {
 public:
  explicit SoakRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  // splitmix64
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to n - 1; n > 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  // A whole number of milliseconds from `lo` to `hi` seconds.
  double Seconds(double lo, double hi) {
    const int span = static_cast<int>((hi - lo) * 1000.0);
    return lo + Below(span + 1) / 1000.0;
  }

 private:
  std::uint64_t state_;
};

}  // namespace soak
