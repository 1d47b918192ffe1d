/*
 * Turns the greedy player's seeded plays into a count of losses and a percentage of targets left
 * unserved.
 */
#include "tools/Difficulty.h"

#include "tools/Players.h"

namespace tools {

Difficulty RateDifficulty(const Model& model, int playouts, std::uint64_t seed) {
  const WinRate rate = RateGreedy(model, playouts, seed);
  Difficulty result;
  result.playouts = playouts;
  result.losses = rate.plays - rate.wins;
  result.figure = rate.unservedPercent();
  return result;
}

}  // namespace tools
