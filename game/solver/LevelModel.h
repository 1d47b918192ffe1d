#pragma once
// A compact model of one level played as a patient player plays it: every tap's flights, target
// changes, dock drains and gray re-checks have settled before the next tap. It follows the game's
// rules as the game implements them (game/gameplay/CoreGameplay.cpp, game/board/Plate.cpp,
// game/level/LevelManager.cpp): the placement rules with the reserve dock, packing, the delayed
// loss check, the five-tray gray re-check, mystery stacks and trays, twins, and the loss of a board
// on which no playable stack can place its bottom plate. The solver, the hint, the level tools'
// difficulty playouts and generator search on it; the tools' replay (tools/Replay.h) holds it
// against the real game.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/content/ColorType.h"
#include "game/content/ProcessedLevelData.h"
#include "game/scene/SceneTuning.h"

namespace game::solver {

// The fixed part of a level: what a build lays out and never changes.
struct Board {
  struct Stack {
    game::ColorType color = game::ColorType::NoColor;
    int plates = 0;
    bool mystery = false;
    int twin = -1;  // the partner's index, -1 for none
    int tray = 0;
    int place = 0;
    glm::vec3 position{0.0f};
  };
  struct Tray {
    glm::vec3 position{0.0f};
    bool mystery = false;
    std::vector<int> stacks;  // in place order
    std::vector<int>
        opensMystery;  // mystery trays that open when this one is emptied, in list order
  };

  std::string name;
  int stackSize = 0;
  int matchQuantity = 0;
  int targetPlates = 0;  // stackSize x matchQuantity
  std::vector<game::ColorType> targets;
  std::vector<Tray> trays;
  std::vector<Stack> stacks;
  std::vector<std::vector<int>> coveredBy;  // per stack: the trays whose collider lies above it
  int unlockedDocks = 3;
  int dockCount = 5;  // docks of the scene, locked ones included
  int dockPlaces = 5;

  // Lays out a level as the build does. Throws std::invalid_argument for a level the build cannot
  // lay out (more stacks than trays hold, a target larger than the rack, no target).
  static Board FromLevel(const game::ProcessedLevelData& level, int unlockedDocks,
                         const game::SceneTuning& tuning = game::SceneTuning{});
};

enum class Result : std::uint8_t { Playing, Won, Lost };

struct Dock {
  std::uint8_t color = 0;  // a ColorType value; 0 = NoColor
  std::uint8_t count = 0;
  bool operator==(const Dock&) const = default;
};

// The part of a level that play changes, at rest between two taps.
struct State {
  enum StackFlag : std::uint8_t { kHidden = 1, kGray = 2, kPaintedGray = 4 };
  enum TrayFlag : std::uint8_t { kPresent = 1, kClosed = 2 };

  std::vector<std::uint8_t> plates;  // per stack: plates still standing; 0 once played
  std::vector<std::uint8_t> stackFlags;
  std::vector<std::uint8_t> trayFlags;
  std::vector<Dock> docks;  // every dock of the scene, locked ones included
  int target = 0;           // index of the current target; == targets.size() once all are served
  int filled = 0;           // slots of the current target already assigned
  Result result = Result::Playing;

  bool played(int stack) const { return plates[static_cast<std::size_t>(stack)] == 0; }
  bool has(int stack, StackFlag flag) const {
    return (stackFlags[static_cast<std::size_t>(stack)] & flag) != 0;
  }
  int DockedPlates() const;
  std::uint64_t Hash() const;
  bool operator==(const State&) const = default;
};

// What one tap did.
struct TapOutcome {
  bool accepted = false;  // the stack took the tap (not hidden, gray, played or under a lid)
  bool complete = false;  // every plate of the stack (and of a twin partner it played) was placed
  int toTarget = 0;       // plates that went onto a target
  int toDocks = 0;        // plates that went into a dock
};

class Model {
 public:
  explicit Model(Board board) : board_(std::move(board)) {}
  const Board& board() const { return board_; }

  // The level as built, after the build's gray check of every tray.
  State Start() const;
  // Whether a touch on the stack reaches it and it takes the tap.
  bool CanTap(const State& state, int stack) const;
  // Whether a tap on the stack would place at least its bottom plate.
  bool CanPlaceBottom(const State& state, int stack) const;
  // Taps the stack and lets everything settle. A refused tap changes nothing.
  TapOutcome Tap(State& state, int stack) const;
  // The stacks a touch can play, in index order.
  std::vector<int> Tappable(const State& state) const;
  // The same into `stacks`, whose room is kept from call to call.
  void Tappable(const State& state, std::vector<int>& stacks) const;
  int CountTappable(const State& state) const;
  // Takes the stack (and its twin partner, as a tap would) off the board without placing any
  // plate: trays empty and vanish, mystery pieces open and the gray re-checks run as after a
  // tap. The generator plans a board's emptying order with it, before the board has colours.
  void Remove(State& state, int stack) const;

 private:
  struct TapContext;
  bool HitCallback(State& state, int stack, TapContext& tap) const;
  bool PlaceStack(State& state, int stack, TapContext& tap) const;
  void LeaveTray(State& state, int stack, TapContext& tap) const;
  void RemoveTray(State& state, int tray, TapContext& tap) const;
  void Settle(State& state, TapContext& tap) const;
  void Retire(State& state, TapContext& tap) const;
  void Drain(State& state, TapContext& tap) const;
  void CheckForGrayLayer(State& state, int top, int bottom) const;
  void EnableGrayLayer(State& state, int stack) const;
  void DisableGrayLayer(State& state, int stack) const;
  bool Covered(const State& state, int stack) const;
  bool StuckBoard(const State& state) const;
  int FindDock(const State& state, std::uint8_t color, bool regularOnly) const;
  bool DockHasNextTarget(const State& state) const;
  bool CurrentTargetFull(const State& state) const;
  std::vector<int> TrayList(const State& state) const;
  // The index of `tray` in the list of trays still present.
  int ListIndex(const State& state, int tray) const;

  Board board_;
};

}  // namespace game::solver
