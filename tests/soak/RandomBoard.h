#pragma once
// Random boards for the soak: sound by construction (every colour's plates fill its targets
// exactly, four stacks to a tray, twins in pairs), with stacks of mixed heights, mystery stacks,
// twins, an upper layer and now and then a mystery tray.

#include "game/content/AllColors.h"
#include "game/content/ProcessedLevelData.h"
#include "tests/soak/SoakRandom.h"

namespace soak {

// A board the level checker finds sound with `palette` (drawn again until it is).
game::ProcessedLevelData RandomBoard(SoakRandom& random, const game::AllColors& palette);

}  // namespace soak
