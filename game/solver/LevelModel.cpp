/*
 * Turns a processed level into a fixed Board, then plays taps on a State over it. Geometry is
 * worked out once when the Board is laid out; play changes flags, counts and docks in the State,
 * while the Model stays constant and can serve many states. A tap is checked, its plates go to the
 * target or the docks one by one, and emptied trays vanish. What must wait until the plates have
 * landed is noted in a TapContext. Settling then brings in targets, drains docks, re-checks gray
 * and judges the loss, in that order.
 */
#include "game/solver/LevelModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/content/BoardRules.h"

namespace game::solver {
namespace {

// Signs of x and z for places 0 to 3 of a tray. Opposite corners have places that add up to 3 (0
// and 3, 1 and 2), and LeaveTray relies on that numbering.
constexpr float kSide[game::kStacksPerTray][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

// The gray check's ray: kCoverReach straight up from the stack, against the tray's collider, not
// hitting a collider it starts inside.
bool RayHitsTray(const glm::vec3& point, const glm::vec3& tray, const game::SceneTuning& tuning) {
  const glm::vec3 half = tuning.trayColliderSize * 0.5f;
  // A point exactly on the collider's edge counts as a miss, so trays that merely line up side by
  // side do not cover each other's stacks.
  if (std::abs(point.x - tray.x) >= half.x || std::abs(point.z - tray.z) >= half.z) return false;
  const float bottom = tray.y - half.y;
  // The collider's bottom must lie strictly above the point: a tray whose collider already
  // contains the point, or lies below it, does not cover it.
  return point.y < bottom && bottom <= point.y + game::kCoverReach;
}

// The mystery neighbour test: the emptied tray's collider shares a point with the box of
// half-extent 1 around the mystery tray.
bool Neighbours(const glm::vec3& mystery, const glm::vec3& tray, const game::SceneTuning& tuning) {
  // Two boxes meet when their centres are no further apart on each axis than the sum of their
  // half-extents; here touching faces count, unlike in the ray test.
  const glm::vec3 reach = glm::vec3(1.0f) + tuning.trayColliderSize * 0.5f;
  const glm::vec3 d = glm::abs(mystery - tray);
  return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

}  // namespace

// The steps build on one another: a stack's position comes from its tray, so trays are laid first,
// and the cover lists need the position of every stack. Trays and stacks keep the level's order,
// because indices into these lists are what the State's vectors are matched against.
Board Board::FromLevel(const game::ProcessedLevelData& level, int unlockedDocks,
                       const game::SceneTuning& tuning) {
  Board board;
  board.name = level.levelNumber;
  board.stackSize = level.stackSize;
  board.matchQuantity = level.matchQuantity;
  board.targetPlates = level.stackSize * level.matchQuantity;
  // At least one dock is unlocked, and the last unlocked one is the reserve; with a single dock
  // there is no regular one. The bounds need tuning.dockCount to be 1 or more.
  board.unlockedDocks = std::clamp(unlockedDocks, 1, tuning.dockCount);
  board.dockCount = tuning.dockCount;
  board.dockPlaces = tuning.dockPlaces;
  // A target retires when a plate reaches it, so one that needs no plate would count as full from
  // the start and hold up the play.
  if (board.targetPlates < 1) throw std::invalid_argument("a target takes no plate");
  if (board.targetPlates > tuning.rackSlots) {
    throw std::invalid_argument("a target takes " + std::to_string(board.targetPlates) +
                                " plates, more than the rack's " +
                                std::to_string(tuning.rackSlots) + " slots");
  }
  // PlaceStack reads a target's colour by index without asking whether there is one, so the list
  // must not be empty.
  if (level.allTargets.empty()) throw std::invalid_argument("the level has no target");
  for (const auto& target : level.allTargets)
    board.targets.push_back(game::ParseColorType(target.color));
  // Keeps the tray index computed for each stack below within board.trays.
  if (level.allPlates.size() > level.allTrays.size() * game::kStacksPerTray)
    throw std::invalid_argument("more stacks than the trays hold");

  for (const auto& tray : level.allTrays) {
    Tray laid;
    laid.position = tray.position;
    laid.mystery = tray.isMystery;
    board.trays.push_back(laid);
  }
  for (std::size_t i = 0; i < level.allPlates.size(); ++i) {
    const auto& info = level.allPlates[i];
    // State keeps the count in one byte and reads 0 as played, so the count must be at least 1 and
    // fit the byte.
    if (info.stackSize < 1 || info.stackSize > 250)
      throw std::invalid_argument("allPlates[" + std::to_string(i) + "]: stack size out of range");
    Stack stack;
    stack.color = info.color;
    stack.plates = info.stackSize;
    stack.mystery = info.isMystery;
    // Stacks fill the trays in list order: with four places to a tray, entry 6 is place 2 of tray
    // 1.
    stack.tray = static_cast<int>(i) / game::kStacksPerTray;
    stack.place = static_cast<int>(i) % game::kStacksPerTray;
    const glm::vec3 origin = board.trays[static_cast<std::size_t>(stack.tray)].position;
    stack.position =
        origin + glm::vec3(kSide[stack.place][0] * tuning.placeOffset, tuning.placeHeight,
                           kSide[stack.place][1] * tuning.placeOffset);
    board.trays[static_cast<std::size_t>(stack.tray)].stacks.push_back(static_cast<int>(i));
    board.stacks.push_back(stack);
  }
  // Twins are neighbours in the plate list. The link is stored on both sides, so either stack
  // finds its partner.
  for (std::size_t first : game::TwinPairStarts(level.allPlates)) {
    board.stacks[first].twin = static_cast<int>(first + 1);
    board.stacks[first + 1].twin = static_cast<int>(first);
  }
  // Tested once against all trays, as if none had gone. Trays do not move, so Covered later needs
  // just their kPresent flag.
  board.coveredBy.resize(board.stacks.size());
  for (std::size_t s = 0; s < board.stacks.size(); ++s) {
    for (std::size_t t = 0; t < board.trays.size(); ++t) {
      if (RayHitsTray(board.stacks[s].position, board.trays[t].position, tuning))
        board.coveredBy[s].push_back(static_cast<int>(t));
    }
  }
  for (std::size_t t = 0; t < board.trays.size(); ++t) {
    // A mystery tray is its own neighbour at distance 0 and lands in its own list; RemoveTray
    // passes over that entry.
    for (std::size_t m = 0; m < board.trays.size(); ++m) {
      if (board.trays[m].mystery &&
          Neighbours(board.trays[m].position, board.trays[t].position, tuning))
        board.trays[t].opensMystery.push_back(static_cast<int>(m));
    }
  }
  return board;
}

int State::DockedPlates() const {
  int n = 0;
  for (const Dock& dock : docks) n += dock.count;
  return n;
}

// Folds each word in by xor and multiply, so order counts: the same docks in another order give
// another hash. Small fields are packed into one word first; a gray stack of 3 plates gives 3 | 2
// << 8 = 515. Different states may still collide, so equal hashes do not prove equal boards.
std::uint64_t State::Hash() const {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  for (std::size_t i = 0; i < plates.size(); ++i)
    mix(plates[i] | static_cast<std::uint64_t>(stackFlags[i]) << 8);
  for (std::uint8_t f : trayFlags) mix(f);
  for (const Dock& d : docks) mix(d.color | d.count << 8);
  mix(static_cast<std::uint64_t>(target) << 16 | static_cast<std::uint64_t>(filled));
  mix(static_cast<std::uint64_t>(result));
  return h;
}

// ---- Start -----------------------------------------------------------------------------------

State Model::Start() const {
  State state;
  state.plates.resize(board_.stacks.size());
  state.stackFlags.resize(board_.stacks.size());
  for (std::size_t s = 0; s < board_.stacks.size(); ++s) {
    state.plates[s] = static_cast<std::uint8_t>(board_.stacks[s].plates);
    if (board_.stacks[s].mystery) state.stackFlags[s] = State::kHidden;
  }
  for (const auto& tray : board_.trays)
    state.trayFlags.push_back(State::kPresent | (tray.mystery ? State::kClosed : 0));
  state.docks.resize(static_cast<std::size_t>(board_.dockCount));
  // Runs last because Covered reads the tray flags. All trays are present here, so list indices
  // and tray indices are the same.
  CheckForGrayLayer(state, static_cast<int>(board_.trays.size()) - 1, 0);
  return state;
}

std::vector<int> Model::TrayList(const State& state) const {
  std::vector<int> list;
  for (std::size_t t = 0; t < state.trayFlags.size(); ++t) {
    if (state.trayFlags[t] & State::kPresent) list.push_back(static_cast<int>(t));
  }
  return list;
}

// A tray that is gone gets the length of the list, one past its last index. With trays 0, 1 and 3
// present, tray 3 has index 2 and tray 2 gets 3.
int Model::ListIndex(const State& state, int tray) const {
  int index = 0;
  for (int t = 0; t < tray; ++t)
    index += (state.trayFlags[static_cast<std::size_t>(t)] & State::kPresent) != 0;
  return (state.trayFlags[static_cast<std::size_t>(tray)] & State::kPresent)
             ? index
             : static_cast<int>(TrayList(state).size());
}

// ---- Gray ------------------------------------------------------------------------------------

bool Model::Covered(const State& state, int stack) const {
  // The cover list is fixed; a tray stops covering once RemoveTray clears its kPresent flag.
  for (int tray : board_.coveredBy[static_cast<std::size_t>(stack)]) {
    if (state.trayFlags[static_cast<std::size_t>(tray)] & State::kPresent) return true;
  }
  return false;
}

// As Plate::EnableGrayLayer: a hidden stack only takes the flag; a stack already painted gray
// does not pass the change on to its partner.
void Model::EnableGrayLayer(State& state, int stack) const {
  // kGray is set before the partner is called, so the partner finds it there and does not call
  // back. For a hidden stack the paint flag waits until LeaveTray reveals it.
  auto& flags = state.stackFlags[static_cast<std::size_t>(stack)];
  flags |= State::kGray;
  if (flags & State::kHidden) return;
  if (flags & State::kPaintedGray) return;
  flags |= State::kPaintedGray;
  const int twin = board_.stacks[static_cast<std::size_t>(stack)].twin;
  if (twin >= 0 && !state.has(twin, State::kGray)) EnableGrayLayer(state, twin);
}

// Passing the change on to the partner is sound because CheckForGrayLayer clears a stack only when
// neither it nor a standing partner is covered.
void Model::DisableGrayLayer(State& state, int stack) const {
  auto& flags = state.stackFlags[static_cast<std::size_t>(stack)];
  flags &= static_cast<std::uint8_t>(~State::kGray);
  if (flags & State::kHidden) return;
  flags &= static_cast<std::uint8_t>(~State::kPaintedGray);
  const int twin = board_.stacks[static_cast<std::size_t>(stack)].twin;
  if (twin >= 0 && state.has(twin, State::kGray)) DisableGrayLayer(state, twin);
}

// As LevelManager::CheckForGrayLayer over tray list indices top down to bottom. A played partner
// has flown off the board, so only a partner still standing can make a twin gray.
void Model::CheckForGrayLayer(State& state, int top, int bottom) const {
  // Gray is stored, not derived: a stack in a tray outside the range keeps its flag even if
  // nothing covers it any more. Indices past the end of the shortened list are skipped and a
  // negative bottom stops at 0, so callers may pass a window that overhangs either end.
  const std::vector<int> list = TrayList(state);
  const int count = static_cast<int>(list.size());
  for (int i = top; i >= std::max(0, bottom); --i) {
    if (i >= count) continue;
    for (int s : board_.trays[static_cast<std::size_t>(list[static_cast<std::size_t>(i)])].stacks) {
      if (state.played(s)) continue;
      const int twin = board_.stacks[static_cast<std::size_t>(s)].twin;
      // Twins are judged together: a tray over one standing partner makes both gray.
      const bool gray =
          Covered(state, s) || (twin >= 0 && !state.played(twin) && Covered(state, twin));
      if (gray) {
        EnableGrayLayer(state, s);
      } else {
        DisableGrayLayer(state, s);
      }
    }
  }
}

// ---- Taps ------------------------------------------------------------------------------------

struct Model::TapContext {
  // False from the moment a target retires until Settle brings in the next one.
  bool slotEnabled = true;
  bool lossCheck = false;         // a delayed loss check waits for the next arrival
  std::vector<int> grayRechecks;  // list index of each vanished tray, in vanishing order
  TapOutcome outcome;
};

bool Model::CanTap(const State& state, int stack) const {
  if (state.result != Result::Playing || state.played(stack)) return false;
  if (state.has(stack, State::kHidden)) return false;
  const auto& info = board_.stacks[static_cast<std::size_t>(stack)];
  // A closed mystery tray's lid takes the touch.
  if (state.trayFlags[static_cast<std::size_t>(info.tray)] & State::kClosed) return false;
  // A gray stack without a twin refuses the tap; a gray twin still takes it while its partner is
  // not gray.
  if (state.has(stack, State::kGray) && (info.twin < 0 || state.has(info.twin, State::kGray)))
    return false;
  return true;
}

std::vector<int> Model::Tappable(const State& state) const {
  std::vector<int> stacks;
  Tappable(state, stacks);
  return stacks;
}

void Model::Tappable(const State& state, std::vector<int>& stacks) const {
  stacks.clear();
  for (std::size_t s = 0; s < board_.stacks.size(); ++s) {
    if (CanTap(state, static_cast<int>(s))) stacks.push_back(static_cast<int>(s));
  }
}

int Model::CountTappable(const State& state) const {
  int n = 0;
  for (std::size_t s = 0; s < board_.stacks.size(); ++s) n += CanTap(state, static_cast<int>(s));
  return n;
}

// Takes the first dock that is empty or holds the colour with room to spare. Docks are packed to
// the left at rest and only gain plates until the drain, so empty ones come last and a started
// dock of the colour is found before them. With 3 unlocked docks, regularOnly looks at docks 0 and
// 1, and dock 2 is the reserve.
int Model::FindDock(const State& state, std::uint8_t color, bool regularOnly) const {
  const int unlocked = std::min(board_.unlockedDocks, static_cast<int>(state.docks.size()));
  const int end = regularOnly ? unlocked - 1 : unlocked;
  for (int i = 0; i < end; ++i) {
    const Dock& dock = state.docks[static_cast<std::size_t>(i)];
    if (dock.count < board_.dockPlaces && (dock.color == color || dock.color == 0)) return i;
  }
  return -1;
}

// Looks one past state.target. Retire has already moved that on, so between a retirement and the
// next arrival this means the target after the arriving one.
bool Model::DockHasNextTarget(const State& state) const {
  const std::size_t next = static_cast<std::size_t>(state.target) + 1;
  if (next >= board_.targets.size()) return false;
  const auto color = static_cast<std::uint8_t>(board_.targets[next]);
  for (const Dock& dock : state.docks) {
    if (dock.color == color) return true;
  }
  return false;
}

// Also true past the last target, which keeps callers such as Drain from indexing beyond the list.
bool Model::CurrentTargetFull(const State& state) const {
  if (state.target >= static_cast<int>(board_.targets.size())) return true;
  return state.filled >= board_.targetPlates;
}

// Asks about a single plate, and the reserve dock counts as room, even where a tap that ends there
// would lose.
bool Model::CanPlaceBottom(const State& state, int stack) const {
  const auto color =
      static_cast<std::uint8_t>(board_.stacks[static_cast<std::size_t>(stack)].color);
  if (state.target < static_cast<int>(board_.targets.size()) &&
      color == static_cast<std::uint8_t>(board_.targets[static_cast<std::size_t>(state.target)]) &&
      state.filled < board_.targetPlates)
    return true;
  return FindDock(state, color, false) >= 0;
}

// Closes the slots as the target moves on: the remaining plates of the tap must use the docks
// although state.target already names the next target.
void Model::Retire(State& state, TapContext& tap) const {
  tap.slotEnabled = false;
  state.target += 1;
  state.filled = 0;
  if (state.target >= static_cast<int>(board_.targets.size())) state.result = Result::Won;
}

// As CoreGameplay::PlacePlateInSlot on a stack whose plates all stand; answers whether every
// plate was placed.
bool Model::PlaceStack(State& state, int stack, TapContext& tap) const {
  // Read before the loop, since every plate sent lowers the stored count.
  const int n = state.plates[static_cast<std::size_t>(stack)];
  const auto color =
      static_cast<std::uint8_t>(board_.stacks[static_cast<std::size_t>(stack)].color);
  const int reserve = std::min(board_.unlockedDocks, static_cast<int>(state.docks.size())) - 1;
  for (int s = 0; s < n; ++s) {
    // Once the last target is served the level is won; where the rest of the plates go no longer
    // matters.
    if (state.result == Result::Won) return true;
    const bool isTop = s + 1 == n;
    const auto sent = [&] { state.plates[static_cast<std::size_t>(stack)] -= 1; };
    const int targets = static_cast<int>(board_.targets.size());
    const std::uint8_t current = static_cast<std::uint8_t>(
        board_.targets[static_cast<std::size_t>(std::min(state.target, targets - 1))]);
    // With 6 plates to a target and 4 assigned, a stack of 3 in its colour sends two plates here
    // and retires the target. The third goes to a dock, even if the next target has the same
    // colour, and may be drained from there when that target arrives.
    if (tap.slotEnabled && state.result == Result::Playing && color == current &&
        !CurrentTargetFull(state)) {
      sent();
      tap.outcome.toTarget += 1;
      if (++state.filled >= board_.targetPlates) Retire(state, tap);
      continue;
    }
    // The second search runs only after every regular dock has refused the plate, so a dock it
    // finds is the reserve.
    int dock = FindDock(state, color, true);
    if (dock < 0 && reserve >= 0 &&
        state.docks[static_cast<std::size_t>(reserve)].count < board_.dockPlaces)
      dock = FindDock(state, color, false);
    if (dock >= 0) {
      const bool regular = dock < reserve;
      const bool matchesTarget = color == current;
      // Asked before the plate is put down; otherwise its own colour in the reserve dock could
      // pass for a waiting plate of the next target.
      const bool waitForNext = !matchesTarget && !tap.slotEnabled && DockHasNextTarget(state);
      Dock& into = state.docks[static_cast<std::size_t>(dock)];
      into.color = color;
      into.count += 1;
      sent();
      tap.outcome.toDocks += 1;
      // A plate in a regular dock, or one of the current target's colour in the reserve, cannot
      // lose the level.
      if (regular || matchesTarget) continue;
      // The coming drains may still free a dock, so the verdict is left to Settle.
      if (waitForNext) {
        if (!CurrentTargetFull(state)) tap.lossCheck = true;
        continue;
      }
      // Lower plates may land in the reserve without a verdict; the stack's top plate decides.
      if (isTop && !CurrentTargetFull(state)) {
        state.result = Result::Lost;
        return false;
      }
      continue;
    }
    // No dock takes the plate. It and those above it stay standing, and HitCallback reports the
    // tap as incomplete without leaving the tray or playing the twin.
    if (!tap.slotEnabled && !DockHasNextTarget(state) && isTop && !CurrentTargetFull(state))
      state.result = Result::Lost;
    return false;
  }
  return true;
}

// Neighbouring mystery trays open even when this tray then stays in the list as part of the bottom
// layer.
void Model::RemoveTray(State& state, int tray, TapContext& tap) const {
  for (int m : board_.trays[static_cast<std::size_t>(tray)].opensMystery) {
    if (m != tray && (state.trayFlags[static_cast<std::size_t>(m)] & State::kPresent))
      state.trayFlags[static_cast<std::size_t>(m)] &= static_cast<std::uint8_t>(~State::kClosed);
  }
  // Taken while the tray is still present, since ListIndex could not place it afterwards. Each
  // index fits the list as it stood at that moment: if a twin pair empties trays 6 and 7 and all
  // earlier trays are present, both are recorded as 6.
  const int index = ListIndex(state, tray);
  if (index < game::kBottomLayerTrays &&
      board_.trays[static_cast<std::size_t>(tray)].position.y < game::kBottomLayerHeight)
    return;
  state.trayFlags[static_cast<std::size_t>(tray)] &= static_cast<std::uint8_t>(~State::kPresent);
  tap.grayRechecks.push_back(index);
}

void Model::LeaveTray(State& state, int stack, TapContext& tap) const {
  const auto& info = board_.stacks[static_cast<std::size_t>(stack)];
  const auto& tray = board_.trays[static_cast<std::size_t>(info.tray)];
  // Tray::CheckForMysteryPlates: the places next to this one, not the opposite corner.
  for (int other : tray.stacks) {
    const int place = board_.stacks[static_cast<std::size_t>(other)].place;
    if (other == stack || state.played(other) || place + info.place == 3) continue;
    if (state.has(other, State::kHidden)) {
      auto& flags = state.stackFlags[static_cast<std::size_t>(other)];
      flags &= static_cast<std::uint8_t>(~State::kHidden);
      // The reveal repaints the stack gray or in its own colours, as its flag says.
      if (flags & State::kGray) {
        flags |= State::kPaintedGray;
      } else {
        flags &= static_cast<std::uint8_t>(~State::kPaintedGray);
      }
    }
  }
  bool empty = true;
  // Hidden stacks count as standing, so the tray stays until they are played too.
  for (int other : tray.stacks) empty = empty && state.played(other);
  if (empty) RemoveTray(state, info.tray, tap);
}

// As Plate::HitCallback for a stack whose plates all stand.
bool Model::HitCallback(State& state, int stack, TapContext& tap) const {
  if (state.result == Result::Lost || state.played(stack)) return false;
  const auto& info = board_.stacks[static_cast<std::size_t>(stack)];
  if (state.has(stack, State::kHidden)) return false;
  if (state.has(stack, State::kGray) && (info.twin < 0 || state.has(info.twin, State::kGray)))
    return false;
  if (PlaceStack(state, stack, tap)) {
    LeaveTray(state, stack, tap);
    // The partner comes after LeaveTray, so one hidden at the place next to this stack has just
    // been revealed and can be played. A partner that is refused does not make the tap incomplete;
    // one that runs out of room does.
    if (info.twin >= 0) HitCallback(state, info.twin, tap);
    return true;
  }
  tap.outcome.complete = false;
  return true;
}

TapOutcome Model::Tap(State& state, int stack) const {
  TapContext tap;
  if (!CanTap(state, stack)) return tap.outcome;
  tap.outcome.accepted = true;
  tap.outcome.complete = true;
  HitCallback(state, stack, tap);
  // Runs after an incomplete or lost tap as well, so trays that vanished still get their gray
  // re-check.
  Settle(state, tap);
  return tap.outcome;
}

void Model::Remove(State& state, int stack) const {
  TapContext tap;
  std::vector<int> gone{stack};
  const int twin = board_.stacks[static_cast<std::size_t>(stack)].twin;
  if (twin >= 0 && !state.played(twin) && !state.has(twin, State::kHidden)) gone.push_back(twin);
  for (int s : gone) {
    // The count must be zero before LeaveTray, or the tray would not be seen as empty.
    state.plates[static_cast<std::size_t>(s)] = 0;
    LeaveTray(state, s, tap);
  }
  for (int index : tap.grayRechecks)
    CheckForGrayLayer(state, index - 1, index - game::kRecheckedTrays);
}

// ---- Settling --------------------------------------------------------------------------------

// As CoreGameplay::CheckDocksForTarget on an arriving target, then SortDocks.
void Model::Drain(State& state, TapContext& tap) const {
  for (Dock& dock : state.docks) {
    // One call serves at most one target: Retire closes the slots, which ends the loop here, and
    // Settle drains again for the next. With 3 plates to a target and 5 of its colour in a dock,
    // the first call takes 3 and leaves 2.
    if (CurrentTargetFull(state) || !tap.slotEnabled) break;
    const auto color =
        static_cast<std::uint8_t>(board_.targets[static_cast<std::size_t>(state.target)]);
    if (dock.color == color) {
      while (dock.count > 0 && !CurrentTargetFull(state)) {
        dock.count -= 1;
        if (++state.filled >= board_.targetPlates) {
          Retire(state, tap);
          break;
        }
      }
    }
    // Colour 0 marks the dock as free for FindDock. This also runs for the dock whose last plate
    // has just filled the target.
    if (dock.count == 0) dock.color = 0;
    if (state.result == Result::Won) return;
  }
  // Packing to the left keeps each dock's plates together.
  std::stable_partition(state.docks.begin(), state.docks.end(),
                        [](const Dock& d) { return d.count > 0; });
}

// As CoreGameplay at rest: some stack still stands and none a touch can reach places its bottom
// plate.
bool Model::StuckBoard(const State& state) const {
  // A board with no stack left is not stuck by this test, whatever targets remain.
  bool standing = false;
  for (std::uint8_t plates : state.plates) standing = standing || plates > 0;
  if (!standing) return false;
  for (std::size_t s = 0; s < board_.stacks.size(); ++s) {
    const int stack = static_cast<int>(s);
    if (CanTap(state, stack) && CanPlaceBottom(state, stack)) return false;
  }
  return true;
}

// The order matters: drains can empty a dock before the delayed loss check, and the gray re-checks
// can free stacks before the stuck test. Either test run earlier could call a playable board lost.
void Model::Settle(State& state, TapContext& tap) const {
  // Each arrival enables the slots and drains the docks; a drain that fills the target retires it
  // and the next one comes in.
  while (state.result == Result::Playing && !tap.slotEnabled) {
    // The loop ends because each further round needs a target to have been filled by the drain,
    // and the last one sets the result to Won.
    tap.slotEnabled = true;
    Drain(state, tap);
  }
  if (state.result == Result::Playing && tap.lossCheck && !CurrentTargetFull(state)) {
    bool anyEmpty = false;
    for (const Dock& dock : state.docks) anyEmpty = anyEmpty || dock.count == 0;
    if (!anyEmpty) state.result = Result::Lost;
  }
  // The window is the kRecheckedTrays trays listed just before the vanished one: with five of
  // them, index 7 re-checks 6 down to 2.
  for (int index : tap.grayRechecks)
    CheckForGrayLayer(state, index - 1, index - game::kRecheckedTrays);
  if (state.result == Result::Playing && StuckBoard(state)) state.result = Result::Lost;
}

}  // namespace game::solver
