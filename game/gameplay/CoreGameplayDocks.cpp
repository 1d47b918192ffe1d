/*
 * Decides which docks are open, sends plates into them and feeds them back to the current target.
 * AddPlateToDock chooses through FindDock and records the plate in platesInDocks;
 * CheckDocksForTarget later takes out plates of the target's colour, hands them to
 * AddPlateToTargetSlot and lets SortDocks close the gaps. Choosing and packing both go by each
 * dock's isEmpty and color, so these must stay in step with its places.
 */
#include "game/gameplay/CoreGameplay.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/schedule/Scheduler.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/presentation/VisualLayer.h"
#include "game/ui/GameEvents.h"

// The docks: which are open, which takes a colour, and how they feed the current target.

namespace game {

// ---------------------------------------------------------------------------------------------
// Docks

int CoreGameplay::UnlockedCount() const {
  // Clamped to the list, so loops up to this count never index past its end: a limit of 5 with
  // three docks gives 3.
  return std::clamp(maxItemsForQueue, 0, static_cast<int>(docks.size()));
}

void CoreGameplay::CheckDockUnlocked() {
  LevelManager* manager = LevelManager::instance;
  for (std::size_t i = 0; i < docks.size(); ++i) {
    Docks* dock = docks[i].get();
    if (!dock) continue;
    // With a limit of 3, docks 0 to 2 open and every later one is locked.
    if (static_cast<int>(i) < maxItemsForQueue) {
      dock->isLocked = false;
      dock->HideLock();
    } else {
      dock->isLocked = true;
      int level = 0;
      // Index 3 shows the first unlock level and a later index the second; without a manager the
      // lock shows 0.
      if (manager) level = i == 3 ? manager->dockUnlockLevel1 : manager->dockUnlockLevel2;
      dock->ShowLock(level);
    }
  }
}

namespace {
// A dock of NoColor takes any colour, while a missing or full dock takes none.
bool DockTakes(const Docks* dock, ColorType color) {
  return dock && !dock->CheckDockFull() &&
         (dock->color == color || dock->color == ColorType::NoColor);
}
}  // namespace

bool CoreGameplay::CanPlaceInDock(const SinglePlate* singlePlate) const {
  if (!singlePlate) return false;
  // Leaves out the last unlocked dock: with three open, only 0 and 1 are asked. With none open
  // this is -1 and the loop does not run.
  const int regular = UnlockedCount() - 1;
  for (int i = 0; i < regular; ++i) {
    if (DockTakes(docks[static_cast<std::size_t>(i)].get(), singlePlate->color)) return true;
  }
  return false;
}

int CoreGameplay::FindDock(const SinglePlate* singlePlate) const {
  if (!singlePlate) return -1;
  const int unlocked = UnlockedCount();
  // The lowest index wins, so a dock 0 of NoColor is chosen even when dock 1 already holds the
  // plate's colour.
  for (int i = 0; i < unlocked; ++i) {
    if (DockTakes(docks[static_cast<std::size_t>(i)].get(), singlePlate->color)) return i;
  }
  return -1;
}

Docks* CoreGameplay::GetAvailableDock(const SinglePlate* singlePlate) {
  const int index = FindDock(singlePlate);
  if (index < 0) return nullptr;
  // With four docks unlocked this is index 2, the one just before the last.
  if (index == maxItemsForQueue - 2 && VisualLayer::instance) VisualLayer::instance->ShowAlert();
  return docks[static_cast<std::size_t>(index)].get();
}

bool CoreGameplay::AddPlateToDock(SinglePlate* singlePlate, int serial, int stackSize) {
  Docks* dock = GetAvailableDock(singlePlate);
  if (!dock) {
    engine::Log::Warning(std::string("CoreGameplay: no dock takes a plate of colour ") +
                         (singlePlate ? ColorTypeName(singlePlate->color) : "(none)"));
    return false;
  }
  // The dock's state changes at once, not when the flight lands, so the next plate of the same
  // stack is already judged against this colour.
  dock->isEmpty = false;
  dock->color = singlePlate->color;
  dock->AddSinglePlateToDock(singlePlate, serial, stackSize);
  singlePlate->isSent = true;
  platesInDocks.emplace_back(singlePlate);
  return true;
}

bool CoreGameplay::IsLastDockEmpty() const {
  const int last = UnlockedCount() - 1;
  if (last < 0) return false;
  const Docks* dock = docks[static_cast<std::size_t>(last)].get();
  return dock && !dock->CheckDockFull();
}

bool CoreGameplay::DockHasNextTarget() const {
  const Target* next = nextTarget.get();
  if (!next) return false;
  // Compares colours alone, in locked docks as well as open ones.
  for (auto& dock : docks) {
    if (dock && dock->color == next->color) return true;
  }
  return false;
}

bool CoreGameplay::HasEmptyDocks() const {
  for (auto& dock : docks) {
    if (dock && dock->isEmpty) return true;
  }
  return false;
}

void CoreGameplay::CheckDocksForTarget() {
  if (!isSlotEnabled) return;
  for (auto& dockRef : docks) {
    // Asked again for each dock, since plates from an earlier one may have filled the target.
    if (IsCurrentTargetFull()) break;
    if (isGameComplete) return;
    // Sending a plate can retire the target, which closes the slots, so the flag is read again on
    // each pass.
    if (!isSlotEnabled) break;
    Docks* dock = dockRef.get();
    if (!dock) continue;
    const Target* target = currentTarget.get();
    if (target && dock->color == target->color) {
      // Counts the dock's places, not the plates in it; it is passed on as the stack size, with
      // the place's index as the serial.
      const int m = static_cast<int>(dock->singleDockSlots.size());
      for (int k = 0; k < m; ++k) {
        SingleDockSlot* place = dock->singleDockSlots[static_cast<std::size_t>(k)].get();
        if (!place || place->isEmpty || IsCurrentTargetFull()) continue;
        // The plate is held here and its place freed before it is sent. A plate that completes the
        // target can set off packing inside the call, which must not find it still in the dock.
        engine::Ref<SinglePlate> plate = place->singlePlate;
        place->singlePlate.Reset();
        place->isEmpty = true;
        if (plate) {
          AddPlateToTargetSlot(plate.get(), k, m, true, place);
          std::erase_if(platesInDocks,
                        [&](const engine::Ref<SinglePlate>& p) { return p == plate; });
        }
        // That plate retired the target, so the rest of this dock's plates stay where they are.
        if (!isSlotEnabled) break;
      }
    }
    // Reached after the inner break too, so a dock left partly drained still gets its state
    // updated.
    dock->CheckStatus();
  }
  // The level's last target was just filled from the docks: the board is about to be cleared, so
  // nothing is packed.
  if (isGameComplete) return;
  SortDocks();
  // Checked after packing, because only then does an empty last dock mean that the plates have
  // moved away from it.
  const int last = UnlockedCount() - 1;
  if (last >= 0 && docks[static_cast<std::size_t>(last)] &&
      docks[static_cast<std::size_t>(last)]->isEmpty && VisualLayer::instance) {
    VisualLayer::instance->HideAlert();
  }
}

void CoreGameplay::SortDocks() {
  // The packing goes by each dock's isEmpty. A fill that completes the target from the docks packs
  // from inside the drain, before the dock it is draining has updated its flag; going by a stale
  // flag gave an empty dock the colour of the one it was packed from.
  for (auto& dock : docks) {
    if (dock) dock->CheckStatus();
  }
  // Each empty dock takes over the nearest filled one to its right, which keeps the order: red,
  // empty, empty, blue becomes red, blue, empty, empty.
  for (std::size_t i = 0; i < docks.size(); ++i) {
    Docks* dock = docks[i].get();
    if (!dock || !dock->isEmpty) continue;
    for (std::size_t j = i + 1; j < docks.size(); ++j) {
      Docks* other = docks[j].get();
      if (!other || other->isEmpty) continue;
      dock->isEmpty = false;
      dock->color = other->color;
      // The plates are taken over before the source dock is emptied below.
      dock->AddPlatesFromDock(other);
      other->isEmpty = true;
      other->EmptyDock();
      break;
    }
  }
}

// Covers locked docks too, and leaves platesInDocks untouched.
void CoreGameplay::ResetDocks() {
  for (auto& dock : docks) {
    if (!dock) continue;
    dock->EmptyDock();
    dock->ResetDockReferences();
  }
}

}  // namespace game
