#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/gameplay/CoreGameplay.h"

namespace game {

CoreGameplay* CoreGameplay::instance = nullptr;

std::vector<engine::Ref<Plate>>& CoreGameplay::platesInLevel() { return levelInfo ? levelInfo->allPlates : emptyPlates_; }
std::vector<engine::Ref<Target>>& CoreGameplay::allTargets() { return levelInfo ? levelInfo->allTargets : emptyTargets_; }
void CoreGameplay::StartGame(std::shared_ptr<LevelInfo> info) {}
void CoreGameplay::LoadTarget() {}
void CoreGameplay::MoveNewTarget() {}
void CoreGameplay::LoadNextTarget() {}
bool CoreGameplay::PlacePlateInSlot(Plate* plate) { return false; }
bool CoreGameplay::CanPlaceInSlot(const SinglePlate* singlePlate) const { return false; }
Slot* CoreGameplay::GetAvailableSlot(const SinglePlate* singlePlate) const { return nullptr; }
void CoreGameplay::AddPlateToTargetSlot(SinglePlate* singlePlate, int serial, int stackSize, bool fromDock,
                            SingleDockSlot* dockSlot) {}
void CoreGameplay::CheckSlotFilled() {}
bool CoreGameplay::IsCurrentTargetFull() { return false; }
Target* CoreGameplay::GetLastTarget() const { return nullptr; }
void CoreGameplay::ClearTarget(Target* target) {}
void CoreGameplay::EnableSlots() {}
void CoreGameplay::CheckDockUnlocked() {}
bool CoreGameplay::CanPlaceInDock(const SinglePlate* singlePlate) const { return false; }
Docks* CoreGameplay::GetAvailableDock(const SinglePlate* singlePlate) { return nullptr; }
void CoreGameplay::AddPlateToDock(SinglePlate* singlePlate, int serial, int stackSize) {}
bool CoreGameplay::IsLastDockEmpty() const { return false; }
bool CoreGameplay::DockHasNextTarget() const { return false; }
bool CoreGameplay::HasEmptyDocks() const { return false; }
void CoreGameplay::CheckDocksForTarget() {}
void CoreGameplay::SortDocks() {}
void CoreGameplay::ResetDocks() {}
void CoreGameplay::CheckForGameOver() {}
void CoreGameplay::GameOver() {}
void CoreGameplay::GameWin() {}
void CoreGameplay::GameComplete() {}
void CoreGameplay::ClearAllData() {}
void CoreGameplay::Awake() { instance = this; }
void CoreGameplay::OnDestroy() {
  if (instance == this) instance = nullptr;
}
engine::Co CoreGameplay::GameOverCheck() { co_return; }
engine::Co CoreGameplay::ClearAfterWinComplete() { co_return; }

}  // namespace game
