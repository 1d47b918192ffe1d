#pragma once
// The level list file: its number of entries is the cycle length of the level choice.

#include <tuple>
#include <vector>

#include "engine/storage/Json.h"
#include "game/content/LevelData.h"

namespace game {

struct AllLevelData {
  std::vector<LevelData> levels;

  static constexpr auto kFields = std::make_tuple(engine::Field("levels", &AllLevelData::levels));
  bool operator==(const AllLevelData&) const = default;
};

}  // namespace game
