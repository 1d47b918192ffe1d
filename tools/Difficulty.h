#pragma once
// How hard a level feels to the greedy player (Players.h): how much of it that player fails to
// get through. The figure is the share of the level's targets the greedy player leaves unserved,
// in percent, averaged over a fixed number of seeded plays on the model, so it is the same on
// every run: 0 means every play wins, 100 that every play loses before serving a target. Unlike
// the share of plays that lose, it still tells apart large boards that nearly every play loses.

#include <cstdint>

#include "game/solver/LevelModel.h"

namespace tools {

// The tools play on the game's model of the rules and its solver.
using namespace game::solver;

struct Difficulty {
  int playouts = 0;
  int losses = 0;  // playouts that did not win
  int figure = 0;  // targets left unserved, in percent of the level's targets, rounded
};

Difficulty RateDifficulty(const Model& model, int playouts = 200, std::uint64_t seed = 1);

}  // namespace tools
