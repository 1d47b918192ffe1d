/*
 * Does the bookkeeping for one dock row: which places are taken, by which plate, and whether the
 * row is free. A place is claimed as soon as a plate is sent, and VisualLayer then animates a move
 * whose outcome is already decided. The row's own isEmpty and color are separate from the places'
 * flags, and CheckStatus brings them back in line once the last place is freed.
 */
#include "game/gameplay/Docks.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/board/SinglePlate.h"
#include "game/content/StringKeys.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/presentation/VisualLayer.h"
#include "game/ui/LocalizedText.h"

namespace game {

void Docks::Start() {
  // The places are the dock's children before its last one (its label or lock sign).
  singleDockSlots.clear();
  auto& children = transform()->children();
  // Writing the bound as i + 1 keeps a dock without children from wrapping size() - 1 round to a
  // huge unsigned value.
  for (std::size_t i = 0; i + 1 < children.size(); ++i) {
    if (auto* place = children[i]->gameObject()->GetComponent<SingleDockSlot>()) {
      singleDockSlots.emplace_back(place);
    }
  }
}

void Docks::AddSinglePlateToDock(SinglePlate* singlePlate, int serial, int stackSize) {
  // With places 0 to 2 free, successive plates get 2, 1, then 0. A full row falls through: nothing
  // is claimed and no flight starts.
  for (int k = static_cast<int>(singleDockSlots.size()) - 1; k >= 0; --k) {
    SingleDockSlot* place = singleDockSlots[static_cast<std::size_t>(k)].get();
    if (!place || !place->isEmpty) continue;
    place->singlePlate = singlePlate;
    place->isEmpty = false;
    isEmpty = false;
    // Tweens still running on the plate are finished first, so that they do not compete with the
    // new flight.
    engine::Tweens::CompleteTarget(singlePlate->transform());
    VisualLayer::instance->MovePlateToDock(singlePlate, serial, stackSize, place, this, k);
    return;
  }
}

// A row with no places counts as full.
bool Docks::CheckDockFull() const {
  for (auto& place : singleDockSlots) {
    if (place && place->isEmpty) return false;
  }
  return true;
}

void Docks::CheckStatus() {
  for (auto& place : singleDockSlots) {
    if (place && !place->isEmpty) return;
  }
  isEmpty = true;
  color = ColorType::NoColor;
}

// Counts standing plates that differ from the row's colour, not the taken places: a row of colour
// A showing A, A, B gives 1.
int Docks::GetAllSingleDockSlotFilled() const {
  int count = 0;
  for (auto& place : singleDockSlots) {
    if (!place) continue;
    SinglePlate* visible = place->plateVisibleOnDock.get();
    if (visible && visible->color != color) ++count;
  }
  return count;
}

// Moves plates index to index, overwriting this row's place wherever the other's is taken. Neither
// row's isEmpty nor color changes here, so the caller must settle them.
void Docks::AddPlatesFromDock(Docks* otherDock) {
  const bool gameOver = CoreGameplay::instance && CoreGameplay::instance->isGameOver;
  for (std::size_t k = 0; k < singleDockSlots.size() && k < otherDock->singleDockSlots.size();
       ++k) {
    SingleDockSlot* mine = singleDockSlots[k].get();
    SingleDockSlot* theirs = otherDock->singleDockSlots[k].get();
    if (!mine || !theirs || theirs->isEmpty) continue;
    SinglePlate* plate = theirs->singlePlate.get();
    mine->singlePlate = theirs->singlePlate;
    mine->isEmpty = theirs->isEmpty;
    if (plate) {
      plate->transform()->SetParent(mine->transform(), true);
      // After a loss the plates still change owner, but no sorting animation starts.
      if (!gameOver) {
        VisualLayer::instance->SortDockPlates(plate, static_cast<int>(k), mine->transform(),
                                              theirs);
      }
    }
    theirs->isEmpty = true;
    theirs->singlePlate.Reset();
  }
}

void Docks::EmptyDock() {
  for (auto& place : singleDockSlots) {
    if (!place) continue;
    place->singlePlate.Reset();
    place->isEmpty = true;
  }
  isEmpty = true;
  color = ColorType::NoColor;
}

// EmptyDock leaves these references alone, so a full reset needs both calls.
void Docks::ResetDockReferences() {
  for (auto& place : singleDockSlots) {
    if (place) place->plateVisibleOnDock.Reset();
  }
}

void Docks::ShowLock(int level) {
  if (!lockObject) return;
  lockObject->SetActive(true);
  SetLocalizedText(lockText.get(), keys::kDockLock, std::to_string(level));
}

void Docks::HideLock() {
  if (lockObject) lockObject->SetActive(false);
}

}  // namespace game
