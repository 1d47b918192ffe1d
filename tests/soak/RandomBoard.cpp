#include "tests/soak/RandomBoard.h"

#include <algorithm>

#include "game/content/BoardRules.h"
#include "game/content/LevelCheck.h"

namespace soak {
namespace {

using game::ColorType;
using game::PlateInfo;
using game::ProcessedLevelData;

// Targets of random colours, then stacks of 1 to 4 plates that hold exactly what they take.
void FillPlatesAndTargets(SoakRandom& random, ProcessedLevelData& level) {
  level.stackSize = 1 + random.Below(4);
  level.matchQuantity = 1 + random.Below(3);
  const int targets = 1 + random.Below(6);
  const int colours = 1 + random.Below(5);
  std::vector<int> perColour(static_cast<std::size_t>(colours) + 1, 0);
  for (int t = 0; t < targets; ++t) {
    const int colour = 1 + random.Below(colours);
    level.allTargets.push_back(
        {game::ColorTypeName(static_cast<ColorType>(colour)), level.matchQuantity});
    perColour[static_cast<std::size_t>(colour)] += level.stackSize * level.matchQuantity;
  }
  for (int colour = 1; colour <= colours; ++colour) {
    for (int left = perColour[static_cast<std::size_t>(colour)]; left > 0;) {
      const int size = std::min(left, 1 + random.Below(4));
      level.allPlates.push_back({static_cast<ColorType>(colour), size, random.Chance(15), false});
      left -= size;
    }
  }
  for (std::size_t i = level.allPlates.size(); i > 1; --i) {
    std::swap(level.allPlates[i - 1],
              level.allPlates[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
  }
  // Pairs that do not touch, so the greedy pairing of the build forms exactly these.
  for (std::size_t i = 0; i + 1 < level.allPlates.size(); ++i) {
    if (!random.Chance(12)) continue;
    level.allPlates[i].isTwin = level.allPlates[i + 1].isTwin = true;
    i += 2;
  }
}

// A grid of 2 x 2 trays, four to a row; from the fifth on, some stand on the layer above, over
// the corner where four lower trays meet.
void PlaceTrays(SoakRandom& random, ProcessedLevelData& level) {
  const std::size_t trays = (level.allPlates.size() + game::kStacksPerTray - 1) /
                            static_cast<std::size_t>(game::kStacksPerTray);
  int lower = 0;
  std::vector<bool> covered(trays, false);
  for (std::size_t i = 0; i < trays; ++i) {
    game::TrayData tray;
    tray.idx = static_cast<std::int32_t>(i);
    // Over the corner of tray `under` and the trays right of and behind it.
    const int under = lower >= 6 ? random.Below(lower - 4) : 0;
    if (i >= 4 && lower >= 6 && !covered[static_cast<std::size_t>(under)] && random.Chance(30)) {
      covered[static_cast<std::size_t>(under)] = true;
      tray.position = {2.0f * (under % 4) - 2.0f, 0.75f, 2.0f * (under / 4) - 1.0f};
    } else {
      tray.position = {2.0f * (lower % 4) - 3.0f, 0.0f, 2.0f * (lower / 4) - 2.0f};
      ++lower;
    }
    tray.isMystery = i >= 1 && random.Chance(8);
    level.allTrays.push_back(tray);
  }
}

}  // namespace

ProcessedLevelData RandomBoard(SoakRandom& random, const game::AllColors& palette) {
  for (;;) {
    ProcessedLevelData level;
    level.levelNumber = "1";  // as a first level: the tutorial shows on it too
    level.boxSize = 1;
    FillPlatesAndTargets(random, level);
    PlaceTrays(random, level);
    // Two stacks at least: level 1's tutorial hand points at the second.
    if (level.allPlates.size() >= 2 && game::CheckLevel(level, palette).sound()) return level;
  }
}

}  // namespace soak
