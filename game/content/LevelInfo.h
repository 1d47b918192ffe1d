#pragma once
// The built level: one per build, created by the level manager.
//
// Sharing: the level manager holds its LevelInfo through a std::shared_ptr and hands the same
// pointer to the gameplay controller, which works on levelInfo->allPlates and ->allTargets in
// place. Both therefore see each other's removals (a served target, a played stack, a vanished
// tray). LevelInfo cannot be copied, so the lists cannot be split by accident.
//
// The lists hold Ref<>s: an entry whose object has been destroyed reads empty instead of dangling.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace game {

class Plate;
class Tray;
class Target;

class LevelInfo {
 public:
  LevelInfo() = default;
  LevelInfo(const LevelInfo&) = delete;
  LevelInfo& operator=(const LevelInfo&) = delete;

  std::string levelNumber;                    // exactly as in the level record, with its "a" if any
  std::int32_t stackSize = 0;                 // plates per stack
  std::int32_t boxSize = 0;                   // carried through; the snapshot writes it back
  std::int32_t matchQuantity = 0;             // stacks per target
  std::vector<engine::Ref<Plate>> allPlates;  // every stack still on the board
  std::vector<engine::Ref<Target>> allTargets;  // targets still to be served, the current first
  std::vector<engine::Ref<Tray>> allTrays;      // every tray still on the board, creation order

  // Stores each argument in its field. Note the trays come before the targets here, unlike the
  // field order.
  void InitAllData(std::string _level, int _stackSize, int _boxSize, int _matchQuantity,
                   std::vector<engine::Ref<Plate>> _allPlates,
                   std::vector<engine::Ref<Tray>> _allTrays,
                   std::vector<engine::Ref<Target>> _allTargets);
};

}  // namespace game
