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

// A tapped stack placed plate by plate: on the current target while it takes the colour, else
// in a dock.

namespace game {

// ---------------------------------------------------------------------------------------------
// Placement

bool CoreGameplay::CanPlaceInSlot(const SinglePlate* singlePlate) const {
  const Target* target = currentTarget.get();
  if (!isSlotEnabled || !singlePlate || !target || singlePlate->color != target->color)
    return false;
  return !target->CheckSlotFull();
}

Slot* CoreGameplay::GetAvailableSlot(const SinglePlate* singlePlate) const {
  const Target* target = currentTarget.get();
  if (!singlePlate || !target || singlePlate->color != target->color) return nullptr;
  for (auto& slot : target->slots) {
    if (slot && slot->isEmpty) return slot.get();
  }
  return nullptr;
}

void CoreGameplay::AddPlateToTargetSlot(SinglePlate* singlePlate, int serial, int stackSize,
                                        bool fromDock, SingleDockSlot* dockSlot) {
  Slot* slot = GetAvailableSlot(singlePlate);
  if (!slot) {
    engine::Log::Warning("CoreGameplay: no free slot of the current target for a plate sent to it");
    return;
  }
  slot->isEmpty = false;
  singlePlate->isSent = true;
  if (VisualLayer* visual = VisualLayer::instance) {
    if (!fromDock || isGameOver) {
      visual->MovePlateToSlot(singlePlate, serial, stackSize, slot->transform(),
                              currentTarget.get());
    } else {
      visual->MovePlateToSlotFromDock(singlePlate, serial, stackSize, slot->transform(),
                                      currentTarget.get(), dockSlot);
    }
  }
  CheckSlotFilled();
}

void CoreGameplay::CheckSlotFilled() {
  if (!IsCurrentTargetFull()) return;
  LoadNextTarget();
  CheckDocksForTarget();
}

bool CoreGameplay::PlacePlateInSlot(Plate* plate) {
  if (!plate) return false;
  // Plates that went in an earlier, part-way tap are already on their way; the flights of this
  // tap are counted among the plates it sends.
  std::vector<SinglePlate*> pending;
  for (auto& single : plate->singlePlates) {
    if (single && !single->isSent) pending.push_back(single.get());
  }
  const int n = static_cast<int>(pending.size());
  for (int s = 0; s < n; ++s) {
    SinglePlate* single = pending[static_cast<std::size_t>(s)];
    const bool isTop = s + 1 == n;

    // Onto the current target.
    if (CanPlaceInSlot(single)) {
      AddPlateToTargetSlot(single, s, n, false, nullptr);
      continue;
    }
    // Into a regular dock.
    if (CanPlaceInDock(single) && AddPlateToDock(single, s, n)) continue;

    // Otherwise only the reserve (the last unlocked dock) is left, and only when it would really
    // take this plate: one holding another colour leaves the plate with nowhere to go.
    if (IsLastDockEmpty() && FindDock(single) >= 0) {
      const Target* target = currentTarget.get();
      const bool matchesTarget = target && single->color == target->color;
      const bool waitForNext = !matchesTarget && !isSlotEnabled && DockHasNextTarget();
      if (AddPlateToDock(single, s, n)) {
        // The target's own colour may wait in the reserve.
        if (matchesTarget) continue;
        // Targets are changing and the coming colour waits in a dock: decide once the new target
        // has arrived and taken its plates from the docks.
        if (waitForNext) {
          if (!IsCurrentTargetFull()) CheckForGameOver();
          continue;
        }
        // The reserve took the top plate of the stack: the level is lost.
        if (isTop && !IsCurrentTargetFull()) {
          LoseLevel();
          return false;
        }
        continue;
      }
    }

    // This plate fits nowhere; it and the plates above it stay on the stack. While the targets
    // change with nothing of the coming colour in the docks, a top plate stuck so loses.
    if (!isSlotEnabled && !DockHasNextTarget() && isTop && !IsCurrentTargetFull()) {
      LoseLevel();
    }
    return false;
  }
  return true;
}

}  // namespace game
