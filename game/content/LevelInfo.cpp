/*
 * Fills a LevelInfo in one call, replacing whatever it held; the string and the lists are moved
 * out of the by-value parameters, so a caller that passes temporaries copies none of them.
 */
#include "game/content/LevelInfo.h"

#include <utility>

namespace game {

void LevelInfo::InitAllData(std::string _level, int _stackSize, int _boxSize, int _matchQuantity,
                            std::vector<engine::Ref<Plate>> _allPlates,
                            std::vector<engine::Ref<Tray>> _allTrays,
                            std::vector<engine::Ref<Target>> _allTargets) {
  levelNumber = std::move(_level);
  stackSize = _stackSize;
  boxSize = _boxSize;
  matchQuantity = _matchQuantity;
  allPlates = std::move(_allPlates);
  allTrays = std::move(_allTrays);
  allTargets = std::move(_allTargets);
}

}  // namespace game
