#pragma once
// The rule keeper of a level: the target queue, where each plate of a tapped stack goes, the
// docks, and the end of the level. Decisions are taken at once, within the tap; the flights
// follow and report back through shared fields.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/content/LevelInfo.h"

namespace game {

class Docks;
class Plate;
class SingleDockSlot;
class SinglePlate;
class Slot;
class Target;

class CoreGameplay : public engine::Component {
 public:
  static CoreGameplay* instance;

  std::vector<engine::Ref<Docks>> docks;  // display order; the first maxItemsForQueue are unlocked
  // The current target takes plates; false from a target's retirement until its successor arrives.
  bool isSlotEnabled = true;
  // The first entry of allTargets; after the last target is retired it stays that target until the
  // clean-up.
  engine::Ref<Target> currentTarget;
  engine::Ref<Target> nextTarget;  // the second entry of allTargets, empty when there is none
  // The same list objects as the built level's: levelInfo->allPlates and ->allTargets.
  std::shared_ptr<LevelInfo> levelInfo;
  std::vector<engine::Ref<SinglePlate>> platesInDocks;  // sent to a dock and not yet pulled out
  bool isAllTargetsComplete = false;
  bool isGameComplete = false;
  bool isGameOver = false;
  int maxItemsForQueue = 0;  // unlocked docks of this level: 3, 4 or 5

  // The stacks still on the board and the target queue (current first). Empty lists before the
  // first StartGame.
  std::vector<engine::Ref<Plate>>& platesInLevel();
  std::vector<engine::Ref<Target>>& allTargets();

  // --- Targets and placement ---

  // Starts play on a built level; `info` is the level manager's own LevelInfo.
  void StartGame(std::shared_ptr<LevelInfo> info);
  // currentTarget and nextTarget from the front of allTargets.
  void LoadTarget();
  // Moves the current target to the first position and the next one to the second (0.4 s). The
  // current target's arrival enables the slots and drains the docks onto it.
  void MoveNewTarget();
  // Retires the full current target; the next one becomes current at once. Does nothing once the
  // level is won, lost or out of targets.
  void LoadNextTarget();
  // Sends every plate of the stack not sent yet, bottom first, to a target slot or a dock. True
  // when all were placed; false when it stopped at a plate that fits nowhere (the plates from that
  // one up stay on the stack) or when the placement lost the level.
  bool PlacePlateInSlot(Plate* plate);
  bool CanPlaceInSlot(const SinglePlate* singlePlate) const;
  // The current target's first free slot when the plate has its colour; null otherwise. Does not
  // look at isSlotEnabled.
  Slot* GetAvailableSlot(const SinglePlate* singlePlate) const;
  // Reserves a slot for the plate, orders its flight and retires the target if that was its last
  // slot. `dockSlot` is the dock place the plate leaves when `fromDock`.
  void AddPlateToTargetSlot(SinglePlate* singlePlate, int serial, int stackSize, bool fromDock,
                            SingleDockSlot* dockSlot);
  void CheckSlotFilled();
  // A missing or destroyed current target is replaced by the queue's first live entry; with none,
  // the answer is true, so nothing is sent to it.
  bool IsCurrentTargetFull();
  Target* GetLastTarget() const;  // null when the queue is empty
  // Destroys the target's landed plates that still exist, then the target.
  void ClearTarget(Target* target);
  void EnableSlots();

  // --- Docks ---

  // Locks the docks from index maxItemsForQueue on and shows their unlock level.
  void CheckDockUnlocked();
  // A regular dock (every unlocked one but the last) has room and the plate's colour or none.
  bool CanPlaceInDock(const SinglePlate* singlePlate) const;
  // The first unlocked dock, the last included, with room and the plate's colour or none; arms the
  // dock alert when that is the last regular dock. Null when none qualifies.
  Docks* GetAvailableDock(const SinglePlate* singlePlate);
  // Sends the plate into the dock GetAvailableDock chooses. False (with a warning, nothing
  // changed) when no dock takes it: the caller must treat the plate as not placed.
  bool AddPlateToDock(SinglePlate* singlePlate, int serial, int stackSize);
  // The last unlocked dock has at least one free place (it need not be empty).
  bool IsLastDockEmpty() const;
  // Some dock holds the next target's colour; false when there is no next target.
  bool DockHasNextTarget() const;
  // Some dock, locked ones included, is empty.
  bool HasEmptyDocks() const;
  // Pulls waiting plates of the current target's colour out of the docks onto it, lowest dock
  // first, then packs the docks to the left. Does nothing while the slots are disabled.
  void CheckDocksForTarget();
  void SortDocks();
  void ResetDocks();

  // --- End of the level ---

  // Starts a delayed check: once the slots are enabled again, the level is lost if the current
  // target is not full and no dock is empty.
  void CheckForGameOver();
  void GameOver();
  void GameWin();
  void GameComplete();
  // Clears the board, the lists and the docks, then fires ActionGameReset. Safe to call again
  // when the board is already clear.
  void ClearAllData();

  // --- A board with no move left ---
  //
  // The plates can also run out of room without a tap saying so. Each time the board comes to
  // rest (IsBoardAtRest) while a level is being played (a current target, neither won nor lost)
  // and stacks still stand on the board, the controller asks HasMoveLeft; when it answers false
  // the level is lost (ActionGameLose, once). A level solver models the rule with these two
  // queries. A board with no stack left is not judged: with plates for every target, the targets
  // still to come are then served from the docks as each arrives.

  // True when some stack on the board would take a tap (Plate::IsPlayable) and the lowest of its
  // plates not yet sent has a place under the placement rules: a free slot of the current target
  // in its colour while the slots are enabled (rule 1), a regular dock (rule 2), or the last
  // unlocked dock when it has a free place and holds that colour or none (rules 3 to 5; a top
  // plate sent there may lose the level at once, which is still a move). False when no stack is
  // playable. It reads only the rules' present state: it is the loss condition only on a board at
  // rest, when no arrival or drain is on its way to change that state.
  bool HasMoveLeft() const;
  // Nothing is under way that could change what HasMoveLeft answers: the slots are enabled (no
  // target is retired and waiting for its successor) and the scene runs no tween and has no
  // delayed sequence pending (no plate flight, target move, tray removal, gray check, loss check,
  // win sequence or build). Any animation in the scene defers the answer, never the other way.
  bool IsBoardAtRest() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Asks HasMoveLeft each time the board has just come to rest.
  void Update() override;
  bool wantsUpdate() const override { return true; }

 private:
  engine::Co GameOverCheck();
  engine::Co ClearAfterWinComplete();
  // Index of the dock GetAvailableDock would choose, -1 for none; no side effects.
  int FindDock(const SinglePlate* singlePlate) const;
  // Unlocked docks that really exist in `docks`.
  int UnlockedCount() const;
  // Stops the delayed checks and the win sequence of the level being cleared, except the
  // sequence that is running this clean-up.
  void StopLevelSequences();
  // Fires ActionGameLose unless this attempt is already lost or won: a level is lost once per
  // attempt, whichever rule finds it first.
  void LoseLevel();
  // A level is being played: it has a current target and is neither won nor lost.
  bool IsLevelInPlay();
  // Some stack on the board still holds a plate the rules have not sent.
  bool HasStackStanding() const;

  std::vector<engine::Ref<Plate>> emptyPlates_;
  std::vector<engine::Ref<Target>> emptyTargets_;
  std::vector<engine::CoroutineHandle> gameOverChecks_;
  engine::CoroutineHandle winSequence_;
  bool inWinSequence_ = false;
  bool wasAtRest_ = false;
};

}  // namespace game
