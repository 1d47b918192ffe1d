#include "tools/Difficulty.h"

#include <cmath>
#include <vector>

namespace tools {
namespace {

// SplitMix64: small, seeded and the same on every platform.
struct Rng {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
};

bool PlayOnce(const Model& model, Rng& rng) {
  const Board& board = model.board();
  State state = model.Start();
  // Every tap either places a plate or the board is lost, so this ends; the bound is a guard.
  const int bound = 4 * static_cast<int>(board.stacks.size()) * 64 + 16;
  for (int step = 0; step < bound && state.result == Result::Playing; ++step) {
    std::vector<int> matching;
    std::vector<int> any;
    const auto wanted = board.targets[static_cast<std::size_t>(state.target)];
    for (int stack : model.Tappable(state)) {
      if (!model.CanPlaceBottom(state, stack)) continue;
      any.push_back(stack);
      if (board.stacks[static_cast<std::size_t>(stack)].color == wanted) matching.push_back(stack);
    }
    if (any.empty()) return false;
    const std::vector<int>& pool = matching.empty() ? any : matching;
    model.Tap(state, pool[static_cast<std::size_t>(rng.Below(static_cast<int>(pool.size())))]);
  }
  return state.result == Result::Won;
}

}  // namespace

Difficulty RateDifficulty(const Model& model, int playouts, std::uint64_t seed) {
  Difficulty result;
  result.playouts = playouts;
  for (int i = 0; i < playouts; ++i) {
    Rng rng{seed * 1000003ull + static_cast<std::uint64_t>(i)};
    if (!PlayOnce(model, rng)) ++result.losses;
  }
  result.figure =
      playouts > 0 ? static_cast<int>(std::lround(100.0 * result.losses / playouts)) : 0;
  return result;
}

}  // namespace tools
