#pragma once
// The rules of the board that the level build, the gray check and the level checker share, so
// that a level the checker passes is built the way it was checked.

#include <cstddef>
#include <vector>

#include "game/content/PlateInfo.h"

namespace game {

// Stacks fill the trays in list order, this many to a tray.
inline constexpr int kStacksPerTray = 4;
// A stack is covered by a tray collider that lies within this distance straight above it.
inline constexpr float kCoverReach = 1.0f;
// When a tray vanishes, this many trays listed just before it are checked for cover again.
inline constexpr int kRecheckedTrays = 5;
// Trays listed before this index that stand lower than kBottomLayerHeight form the bottom layer:
// emptied, they stay on the board.
inline constexpr int kBottomLayerTrays = 4;
inline constexpr float kBottomLayerHeight = 0.4f;
// From this many trays on the board stands 0.75 further back.
inline constexpr int kLargeBoardTrays = 16;

// The most a level file may ask for. Every count read from a file makes objects (plates, slots,
// trays), so without a bound one typo such as a stackSize of 2147483647 allocates without end.
// The bounds leave room for boards far larger than any bundled level (a few dozen trays): the
// level tools and benchmarks build boards of 1,024 trays, which still build and clear within a
// fraction of a second.
inline constexpr int kMaxStackSize = 64;  // plates in one stack, and per stack on a target
inline constexpr std::size_t kMaxTrays = 1024;
inline constexpr std::size_t kMaxStacks = kStacksPerTray * kMaxTrays;
inline constexpr std::size_t kMaxTargets = kMaxStacks;
// Slots of one target: stackSize x matchQuantity.
inline constexpr std::size_t kMaxTargetPlates = 256;

// Physics layers of the board: stacks (and the lids of closed mystery trays) are picked on
// "PlateLayer"; trays cover and neighbour each other on "TrayLayer".
inline constexpr const char* kPlateLayer = "PlateLayer";
inline constexpr const char* kTrayLayer = "TrayLayer";

// The twin pairs the level build forms, as the index of each pair's first stack: greedy from the
// front over consecutive flagged entries, so of three flagged stacks in a row the first two pair.
inline std::vector<std::size_t> TwinPairStarts(const std::vector<PlateInfo>& plates) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 1 < plates.size(); ++i) {
    if (plates[i].isTwin && plates[i + 1].isTwin) {
      starts.push_back(i);
      ++i;  // the second of the pair cannot start another
    }
  }
  return starts;
}

}  // namespace game
