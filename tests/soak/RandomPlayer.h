#pragma once
// A seeded random player, written as a script in the simulator's action language so that the
// script that found a fault is the script that reproduces it: taps on any stack (played ones
// too), direct hits, waits from one frame to seconds (so taps also land while targets change),
// settling, replays, skips, the back key, the settings panel and its switches, focus changes.
// Not `next`: a player reaches it only on the win panel, once the board is cleared, and the
// simulator's `next` builds a level whenever it is given.

#include <string>

#include "tests/soak/SoakRandom.h"

namespace soak {

// `stacks`: the stacks of the level as built; every index the script names is below it.
std::string RandomScript(SoakRandom& random, int stacks);

}  // namespace soak
