/*
 * Runs the target queue of a level. StartGame takes the built level, LoadTarget points at the
 * first two targets and MoveNewTarget slides them to their anchors; the current target's arrival
 * then opens the slots and drains the docks. LoadNextTarget closes the slots, drops the front of
 * the queue and either loads the next pair or fires the completion event. It starts no move
 * itself, so the slots stay closed until an arrival or EnableSlots opens them.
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

namespace game {

CoreGameplay* CoreGameplay::instance = nullptr;

namespace {

constexpr float kTargetMoveTime = 0.4f;

// Where a target anchor sits in the targets' shared parent; a missing anchor leaves the target
// where it is rather than failing.
glm::vec3 AnchorLocalPosition(const engine::Ref<engine::Transform>& anchor, const Target& target) {
  return anchor ? anchor->localPosition() : target.transform()->localPosition();
}

void HideTrail(Target* target) {
  if (target && target->trail) target->trail->SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void CoreGameplay::Awake() {
  instance = this;
  GameEvents::ActionGameLose.Subscribe(this, &CoreGameplay::GameOver);
  GameEvents::ActionGameComplete.Subscribe(this, &CoreGameplay::GameComplete);
  GameEvents::ActionRestartGame.Subscribe(this, &CoreGameplay::ClearAllData);
}

void CoreGameplay::OnDestroy() {
  // Mirrors the three subscriptions of Awake; one added there needs its counterpart here, or the
  // event would keep a handler bound to a destroyed component.
  GameEvents::ActionGameLose.Unsubscribe(this, &CoreGameplay::GameOver);
  GameEvents::ActionGameComplete.Unsubscribe(this, &CoreGameplay::GameComplete);
  GameEvents::ActionRestartGame.Unsubscribe(this, &CoreGameplay::ClearAllData);
  // Another instance may have taken the pointer in its own Awake, so it is cleared only by the one
  // it names.
  if (instance == this) instance = nullptr;
}

// Gives the level's own list, not a copy, so a change made through it is seen by every holder of
// the same LevelInfo.
std::vector<engine::Ref<Plate>>& CoreGameplay::platesInLevel() {
  return levelInfo ? levelInfo->allPlates : emptyPlates_;
}

std::vector<engine::Ref<Target>>& CoreGameplay::allTargets() {
  return levelInfo ? levelInfo->allTargets : emptyTargets_;
}

// ---------------------------------------------------------------------------------------------
// Targets

void CoreGameplay::StartGame(std::shared_ptr<LevelInfo> info) {
  isGameComplete = false;
  isGameOver = false;
  levelInfo = std::move(info);
  // Plates may be placed while the first target is still moving in.
  isSlotEnabled = true;
  // LoadTarget comes first because MoveNewTarget moves whatever currentTarget and nextTarget name.
  LoadTarget();
  MoveNewTarget();
  // Set before CheckDockUnlocked, which locks docks from this index on. Without a level manager
  // three docks are open.
  maxItemsForQueue = LevelManager::instance ? LevelManager::instance->GetUnlockedDocksCount() : 3;
  CheckDockUnlocked();
}

void CoreGameplay::LoadTarget() {
  auto& targets = allTargets();
  currentTarget = targets.empty() ? engine::Ref<Target>() : targets[0];
  nextTarget = targets.size() > 1 ? targets[1] : engine::Ref<Target>();
}

void CoreGameplay::MoveNewTarget() {
  LevelManager* manager = LevelManager::instance;
  // The tween may finish after this component is gone, so the callback holds a Ref it can test
  // instead of a bare pointer.
  engine::Ref<CoreGameplay> self(this);
  if (Target* current = currentTarget.get()) {
    // With no anchor the destination is the target's present position. The tween still runs, so
    // its completion still opens the slots.
    glm::vec3 to = AnchorLocalPosition(manager ? manager->targetPosition1 : nullptr, *current);
    engine::Tweens::LocalMove(current->transform(), to, kTargetMoveTime)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([self, arrived = engine::Ref<Target>(current)] {
          if (!self) return;
          // A target retired while it was still moving in must not reopen the slots: its
          // successor enables them when it arrives in turn, and after the last target its own
          // leaving does, which is what the win waits for.
          if (self->currentTarget.get() == arrived.get() && !self->isAllTargetsComplete) {
            // The flag goes first, because CheckDocksForTarget returns at once while the slots are
            // disabled.
            self->isSlotEnabled = true;
            self->CheckDocksForTarget();
          }
          HideTrail(arrived.get());
        });
  }
  Target* next = nextTarget.get();
  if (allTargets().size() > 1 && next) {
    glm::vec3 to = AnchorLocalPosition(manager ? manager->targetPosition2 : nullptr, *next);
    // The waiting target's arrival only hides its trail; it neither opens slots nor drains docks.
    engine::Tweens::LocalMove(next->transform(), to, kTargetMoveTime)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([arrived = engine::Ref<Target>(next)] { HideTrail(arrived.get()); });
  }
}

void CoreGameplay::LoadNextTarget() {
  if (isGameComplete || isGameOver || isAllTargetsComplete) return;
  // Closed before the queue changes, so a drain in CheckDocksForTarget that led to this retirement
  // stops sending plates.
  isSlotEnabled = false;
  // Passed on while currentTarget still names the retiring target, since LoadTarget below replaces
  // it.
  if (VisualLayer::instance) VisualLayer::instance->RemoveTarget(currentTarget.get());
  auto& targets = allTargets();
  // With three targets queued, the second becomes current and the third next once the front entry
  // is gone.
  if (!targets.empty()) targets.erase(targets.begin());
  if (!targets.empty()) {
    LoadTarget();
  } else {
    // Set before the event fires, so its handlers, and an arrival callback that comes late,
    // already see that no target is left.
    isAllTargetsComplete = true;
    GameEvents::FireEventGameCompleteAction();
  }
}

// Not a pure query: an empty current reference is first set again from the front of the queue.
bool CoreGameplay::IsCurrentTargetFull() {
  if (!currentTarget) {
    auto& targets = allTargets();
    if (!targets.empty()) {
      if (!targets[0]) return true;
      currentTarget = targets[0];
    } else {
      currentTarget.Reset();
    }
  }
  Target* target = currentTarget.get();
  if (!target) return true;
  return target->CheckSlotFull();
}

Target* CoreGameplay::GetLastTarget() const {
  const auto& targets = levelInfo ? levelInfo->allTargets : emptyTargets_;
  return targets.empty() ? nullptr : targets.back().get();
}

void CoreGameplay::ClearTarget(Target* target) {
  // A target that is already destroyed is left alone, so a second call does nothing.
  if (!target || !target->IsAlive()) return;
  for (auto& plate : target->collectedPlates) {
    if (plate) target->scene().Destroy(plate->gameObject());
  }
  target->collectedPlates.clear();
  target->scene().Destroy(target->gameObject());
}

// Takes the same two steps as the arrival callback, but without checking that a target has arrived
// or that any are left.
void CoreGameplay::EnableSlots() {
  isSlotEnabled = true;
  CheckDocksForTarget();
}

}  // namespace game
