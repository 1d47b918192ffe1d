#pragma once
// Random numbers that are the same on every platform for the same seed (the standard library's
// distributions differ between implementations, so the draws are our own).

#include <cstdint>

namespace engine {

// xoshiro128** seeded through splitmix64.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed);
  std::uint32_t NextU32();
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [0, 1).
  float Value();

 private:
  std::uint32_t s_[4];
};

// The engine's global generator.
class Random {
 public:
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  static float Value();
  static void InitState(std::uint64_t seed);
  // A seed that differs from call to call (clock and a counter).
  static std::uint64_t VaryingSeed();
};

}  // namespace engine
