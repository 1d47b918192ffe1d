#pragma once
// How hard a level feels: the share of plausible players who lose it. A plausible player looks at
// the stacks it can touch; when some of them show the current target's colour it taps one of
// those, chosen at random, and otherwise any stack it can touch that takes the tap, at random. The
// figure is that share in percent over a fixed number of seeded playouts on the model, so it is
// the same on every run; 0 means nobody loses, 100 means everybody does.

#include <cstdint>

#include "tools/LevelModel.h"

namespace tools {

struct Difficulty {
  int playouts = 0;
  int losses = 0;
  int figure = 0;  // losses per hundred playouts, rounded
};

Difficulty RateDifficulty(const Model& model, int playouts = 200, std::uint64_t seed = 1);

}  // namespace tools
