/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit draws and derives integers and floats
 * from them. The static Random methods share one generator, seeded from the clock on first use and
 * replaced by InitState.
 */
#include "engine/core/Random.h"
#include "engine/core/SteadyClock.h"

#include <chrono>

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

SeededRandom& Global() {
  static SeededRandom generator(Random::VaryingSeed());
  return generator;
}

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
  std::uint64_t x = seed;
  std::uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  // An all-zero state would yield zeros for ever, since the shifts, rotations and xors cannot
  // leave it.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t SeededRandom::NextU32() {
  std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  std::uint64_t limit = (0x100000000ull / span) * span;
  // For a span of 10 the limit is 4294967290, so the six draws from there up are thrown away;
  // keeping them would favour the offsets 0 to 5.
  std::uint64_t draw;
  do {
    draw = NextU32();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(draw % span));
}

// 24 bits fit a float exactly; the largest result is 16777215 / 16777216, so 1 is not reached.
float SeededRandom::Value() { return static_cast<float>(NextU32() >> 8) / 16777216.0f; }

int Random::Range(int minInclusive, int maxExclusive) {
  return Global().Range(minInclusive, maxExclusive);
}
float Random::Value() { return Global().Value(); }
void Random::InitState(std::uint64_t seed) { Global() = SeededRandom(seed); }

std::uint64_t Random::VaryingSeed() {
  static std::uint64_t counter = 0;
  auto now = SteadyClock::now().time_since_epoch().count();
  // The counter keeps seeds apart when two calls read the same clock value.
  return static_cast<std::uint64_t>(now) ^ (++counter * 0x9E3779B97F4A7C15ull);
}

}  // namespace engine
