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
  bool isSlotEnabled = true;
  engine::Ref<Target> currentTarget;
  engine::Ref<Target> nextTarget;
  // The same list objects as the built level's: levelInfo->allPlates and ->allTargets.
  std::shared_ptr<LevelInfo> levelInfo;
  std::vector<engine::Ref<SinglePlate>> platesInDocks;
  bool isAllTargetsComplete = false;
  bool isGameComplete = false;
  bool isGameOver = false;
  int maxItemsForQueue = 0;

  std::vector<engine::Ref<Plate>>& platesInLevel();
  std::vector<engine::Ref<Target>>& allTargets();

  // Targets and placement.
  void StartGame(std::shared_ptr<LevelInfo> info);
  void LoadTarget();
  void MoveNewTarget();
  void LoadNextTarget();
  bool PlacePlateInSlot(Plate* plate);
  bool CanPlaceInSlot(const SinglePlate* singlePlate) const;
  Slot* GetAvailableSlot(const SinglePlate* singlePlate) const;
  void AddPlateToTargetSlot(SinglePlate* singlePlate, int serial, int stackSize, bool fromDock,
                            SingleDockSlot* dockSlot);
  void CheckSlotFilled();
  bool IsCurrentTargetFull();
  Target* GetLastTarget() const;
  void ClearTarget(Target* target);
  void EnableSlots();

  // Docks.
  void CheckDockUnlocked();
  bool CanPlaceInDock(const SinglePlate* singlePlate) const;
  Docks* GetAvailableDock(const SinglePlate* singlePlate);
  void AddPlateToDock(SinglePlate* singlePlate, int serial, int stackSize);
  bool IsLastDockEmpty() const;
  bool DockHasNextTarget() const;
  bool HasEmptyDocks() const;
  void CheckDocksForTarget();
  void SortDocks();
  void ResetDocks();

  // End of the level.
  void CheckForGameOver();
  void GameOver();
  void GameWin();
  void GameComplete();
  void ClearAllData();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Co GameOverCheck();
  engine::Co ClearAfterWinComplete();
  std::vector<engine::Ref<Plate>> emptyPlates_;
  std::vector<engine::Ref<Target>> emptyTargets_;
};

}  // namespace game
