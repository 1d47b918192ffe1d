#include "tools/Difficulty.h"

#include <cmath>
#include <vector>

#include "tools/SplitMix.h"

namespace tools {
namespace {

using Rng = SplitMix;

// How much a player would like to tap the stack now: its colour is the current target's, waits
// in a dock already, or is the next target's; anything else comes last.
int Preference(const Model& model, const State& state, int stack) {
  const Board& board = model.board();
  const auto color = board.stacks[static_cast<std::size_t>(stack)].color;
  const auto target = static_cast<std::size_t>(state.target);
  if (color == board.targets[target]) return 3;
  for (const Dock& dock : state.docks) {
    if (dock.count > 0 && dock.color == static_cast<std::uint8_t>(color) &&
        dock.count < board.dockPlaces)
      return 2;
  }
  if (target + 1 < board.targets.size() && color == board.targets[target + 1]) return 1;
  return 0;
}

// The share of the level's targets the player served before the level ended; 1 for a win.
double PlayOnce(const Model& model, Rng& rng) {
  const Board& board = model.board();
  State state = model.Start();
  // Every tap either places a plate or the board is lost, so this ends; the bound is a guard.
  const int bound = 4 * static_cast<int>(board.stacks.size()) * 64 + 16;
  for (int step = 0; step < bound && state.result == Result::Playing; ++step) {
    std::vector<int> pool;
    int best = -1;
    std::vector<int> safe;
    std::vector<int> all;
    for (int stack : model.Tappable(state)) {
      if (!model.CanPlaceBottom(state, stack)) continue;
      all.push_back(stack);
      State after = state;
      model.Tap(after, stack);
      if (after.result != Result::Lost) safe.push_back(stack);
    }
    // A tap that loses on the spot is taken only when every tap does.
    for (int stack : safe.empty() ? all : safe) {
      const int preference = Preference(model, state, stack);
      if (preference > best) {
        best = preference;
        pool.clear();
      }
      if (preference == best) pool.push_back(stack);
    }
    if (pool.empty()) break;
    model.Tap(state, pool[static_cast<std::size_t>(rng.Below(static_cast<int>(pool.size())))]);
  }
  if (state.result == Result::Won) return 1.0;
  return static_cast<double>(state.target) / static_cast<double>(board.targets.size());
}

}  // namespace

Difficulty RateDifficulty(const Model& model, int playouts, std::uint64_t seed) {
  Difficulty result;
  result.playouts = playouts;
  double unserved = 0.0;
  for (int i = 0; i < playouts; ++i) {
    Rng rng{seed * 1000003ull + static_cast<std::uint64_t>(i)};
    const double served = PlayOnce(model, rng);
    if (served < 1.0) ++result.losses;
    unserved += 1.0 - served;
  }
  result.figure = playouts > 0 ? static_cast<int>(std::lround(100.0 * unserved / playouts)) : 0;
  return result;
}

}  // namespace tools
