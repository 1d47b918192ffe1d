#include "game/level/LevelManager.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/services/Services.h"
#include "engine/storage/Json.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/content/BoardRules.h"
#include "game/content/ColorType.h"
#include "game/content/LevelFiles.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Target.h"
#include "game/input/InputManager.h"
#include "game/level/SaveJson.h"
#include "game/presentation/CameraResponsiveness.h"
#include "game/presentation/VisualLayer.h"
#include "game/progress/UserProgressModel.h"
#include "game/ui/GameEvents.h"
#include "game/ui/UIManager.h"

// The board as it clears: gray layers checked again, emptied trays and played stacks removed, and
// the whole board cleared for the next build.

namespace game {
namespace {

std::uint32_t TrayMask() { return engine::LayerMask::GetMask({kTrayLayer}); }

}  // namespace

// ---- gray layers and tray removal -----------------------------------------------------------

engine::Co LevelManager::CheckWithDelay(float dt, bool checkAllLayer, int checkIdx) {
  co_await engine::WaitForEndOfFrame();
  if (InputManager* input = InputManager::instance) {
    input->selectedPlate.Reset();
    input->selectedOnStart.Reset();
    input->fingerId = -1;
  }
  co_await engine::WaitForSeconds(dt);
  CheckForGrayLayer(checkAllLayer, checkIdx);
}

void LevelManager::CheckForGrayLayer(bool checkAllLayer, int checkIdx) {
  if (!levelInfo) return;
  const auto& trays = levelInfo->allTrays;
  const int count = static_cast<int>(trays.size());
  const int top = checkAllLayer ? count - 1 : checkIdx - 1;
  const int bottom = checkAllLayer ? 0 : std::max(0, checkIdx - kRecheckedTrays);
  // One picture of the tray colliders for every ray of this check: the gray operations move no
  // collider, and a ray then looks only at the trays near it, so a whole board is checked in time
  // linear in its trays rather than quadratic.
  const engine::ColliderGrid trayColliders(engine::Physics::System(), TrayMask());
  const auto covered = [&trayColliders](const glm::vec3& point) {
    return trayColliders.Raycast(point, engine::kWorldUp, kCoverReach).has_value();
  };

  for (int i = top; i >= bottom; --i) {
    if (i >= count || !trays[static_cast<std::size_t>(i)]) continue;
    // A copy: the gray operations do not change the list, but nothing here relies on that.
    auto stacks = trays[static_cast<std::size_t>(i)]->plates;
    for (auto& ref : stacks) {
      Plate* x = ref.get();
      if (!x) continue;
      bool gray = covered(x->transform()->position());
      if (!gray && x->isTwin && x->twin) gray = covered(x->twin->transform()->position());
      if (gray) {
        if (x->parentTray) x->parentTray->isGray = true;
        x->EnableGrayLayer();
      } else {
        if (x->parentTray) x->parentTray->DisableGrayColor();
        x->DisableGrayLayer();
      }
    }
  }
  for (int i = top; i >= bottom; --i) {
    if (i >= count) continue;
    Tray* tray = trays[static_cast<std::size_t>(i)].get();
    if (!tray) continue;
    if (tray->isGray) {
      tray->EnableGrayColor();
    } else {
      tray->DisableGrayColor();
    }
  }
}

void LevelManager::RemovePlate(Plate* plate) {
  if (!levelInfo) return;
  auto& plates = levelInfo->allPlates;
  auto it = std::find_if(plates.begin(), plates.end(),
                         [plate](const engine::Ref<Plate>& p) { return p.get() == plate; });
  if (it != plates.end()) plates.erase(it);
}

// Order of events for a tray of an upper layer: it leaves the list at once, the smoke shows 0.15 s
// later, at 0.25 s the shrink ends and the tray is destroyed, and after that frame's end plus
// 0.1 s the five trays listed before it are checked again for cover.
void LevelManager::RemoveTray(Tray* tray) {
  if (!levelInfo || !tray) return;
  auto& trays = levelInfo->allTrays;
  auto it = std::find_if(trays.begin(), trays.end(),
                         [tray](const engine::Ref<Tray>& t) { return t.get() == tray; });
  if (it == trays.end()) return;

  // Copied: opening a tray must not disturb the walk, whatever it triggers.
  auto all = trays;
  for (auto& m : all) {
    if (m && m->isMystery) CheckIfAdjacent(m.get(), tray);
  }
  // Re-found: an opening may have run code that changed the list.
  it = std::find_if(trays.begin(), trays.end(),
                    [tray](const engine::Ref<Tray>& t) { return t.get() == tray; });
  if (it == trays.end()) return;
  const int index = static_cast<int>(it - trays.begin());
  engine::Transform* t = tray->transform();
  if (index < kBottomLayerTrays && t->localPosition().y < kBottomLayerHeight) return;

  if (VisualLayer::instance) {
    VisualLayer::instance->ShowVFX(t->position() + 0.3f * engine::kWorldUp, t->parent(), 0.15f,
                                   VFX::TrayDestroySmoke, ColorType::NoColor);
  }
  engine::Ref<LevelManager> self(this);
  engine::Ref<Tray> vanishing(tray);
  engine::Tweens::Scale(t, glm::vec3(0.0f), 0.25f)
      .SetEase(engine::Ease::InBack)
      .OnComplete([self, vanishing, index] {
        if (vanishing) {
          if (self) self->ParkWaitingPlates(vanishing.get());
          engine::Destroy(vanishing->gameObject());
        }
        if (self) self->StartCoroutine(self->CheckWithDelay(0.1f, false, index));
      });
  vanishingTrays_.erase(std::remove_if(vanishingTrays_.begin(), vanishingTrays_.end(),
                                       [](const engine::Ref<Tray>& r) { return !r; }),
                        vanishingTrays_.end());
  vanishingTrays_.push_back(vanishing);
  trays.erase(trays.begin() + index);
}

void LevelManager::ParkWaitingPlates(Tray* tray) {
  // An emptied tray holds no stack any more: every plate still under it belongs to a played
  // stack whose flight has not started yet.
  engine::Transform* under = tray->transform()->parent();
  // Only the lowest plate of each pile moves; plates riding on it go along.
  std::vector<SinglePlate*> waiting;
  for (SinglePlate* plate : tray->gameObject()->GetComponentsInChildren<SinglePlate>(true)) {
    engine::Transform* parent = plate->transform()->parent();
    if (!parent || !parent->gameObject()->GetComponent<SinglePlate>()) waiting.push_back(plate);
  }
  parkedPlates_.erase(std::remove_if(parkedPlates_.begin(), parkedPlates_.end(),
                                     [](const ParkedPlate& p) { return !p.plate; }),
                      parkedPlates_.end());
  for (SinglePlate* plate : waiting) {
    plate->transform()->SetParent(under, true);
    parkedPlates_.push_back({plate, under});
  }
}

void LevelManager::CheckIfAdjacent(Tray* mysteryTray, Tray* tray) {
  if (!mysteryTray || !tray) return;
  const auto hits = engine::Physics::OverlapBox(mysteryTray->transform()->position(),
                                                glm::vec3(1.0f), TrayMask());
  for (engine::BoxCollider* collider : hits) {
    if (collider->gameObject() == tray->gameObject()) {
      mysteryTray->DisableMysteryColor();
      return;
    }
  }
}

void LevelManager::RemoveItems() {
  if (levelInfo) {
    for (auto& tray : levelInfo->allTrays) {
      if (tray) engine::Destroy(tray->gameObject());
    }
  }
  for (auto& tray : vanishingTrays_) {
    if (tray) engine::Destroy(tray->gameObject());
  }
  vanishingTrays_.clear();
  for (auto& parked : parkedPlates_) {
    if (parked.plate && parked.plate->transform()->parent() == parked.under.get())
      engine::Destroy(parked.plate->gameObject());
  }
  parkedPlates_.clear();
  if (levelInfo) {
    levelInfo->allPlates.clear();
    levelInfo->allTrays.clear();
    levelInfo->allTargets.clear();
  }
}

void LevelManager::ShowTrayBase() {
  if (trayBase) trayBase->SetActive(true);
}

}  // namespace game
