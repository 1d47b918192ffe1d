#pragma once
// One baked level: the input of a level build, the replay snapshot and a written level file.
// The field order is the key order of the baked files (boxSize before stackSize) and is kept in
// every written file.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/storage/Json.h"
#include "game/content/PlateInfo.h"
#include "game/content/TargetData.h"
#include "game/content/TrayData.h"

namespace game {

struct ProcessedLevelData {
  std::string levelNumber;             // "7", or "7a" for a hard level
  std::int32_t boxSize = 0;            // carried through; no rule reads it
  std::int32_t stackSize = 0;          // plates per stack
  std::int32_t matchQuantity = 0;      // stacks per target
  std::vector<PlateInfo> allPlates;    // in the order the stacks fill the trays, four per tray
  std::vector<TargetData> allTargets;  // in serving order
  std::vector<TrayData> allTrays;      // in creation order

  static constexpr auto kFields =
      std::make_tuple(engine::Field("levelNumber", &ProcessedLevelData::levelNumber),
                      engine::Field("boxSize", &ProcessedLevelData::boxSize),
                      engine::Field("stackSize", &ProcessedLevelData::stackSize),
                      engine::Field("matchQuantity", &ProcessedLevelData::matchQuantity),
                      engine::Field("allPlates", &ProcessedLevelData::allPlates),
                      engine::Field("allTargets", &ProcessedLevelData::allTargets),
                      engine::Field("allTrays", &ProcessedLevelData::allTrays));
  bool operator==(const ProcessedLevelData&) const = default;
};

}  // namespace game
