#pragma once
// How hard a level feels to plausible players: how much of it they fail to get through. A
// plausible player looks at
// the stacks it can touch and that take a tap, and picks at random among the ones it likes best:
// first those of the current target's colour, then those whose colour already waits in a dock
// with room, then those of the next target's colour, then any; and it never takes a tap that
// loses the level on the spot while another tap does not. It plans no further ahead. The figure
// is the share of the level's targets such players leave unserved, in percent, averaged over a
// fixed number of seeded playouts on the model, so it is the same on every run: 0 means every
// player wins, 100 that every player loses before serving a target. Unlike the share of players
// who lose, which is near 100 for every large board that needs its docks, it still tells such
// boards apart by how early they are lost.

#include <cstdint>

#include "tools/LevelModel.h"

namespace tools {

struct Difficulty {
  int playouts = 0;
  int losses = 0;  // playouts that did not win
  int figure = 0;  // targets left unserved, in percent of the level's targets, rounded
};

Difficulty RateDifficulty(const Model& model, int playouts = 200, std::uint64_t seed = 1);

}  // namespace tools
