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

std::string LevelName() {
  return LevelManager::instance ? LevelManager::instance->GetCurrentLevelString() : std::string();
}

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
  GameEvents::ActionGameLose.Unsubscribe(this, &CoreGameplay::GameOver);
  GameEvents::ActionGameComplete.Unsubscribe(this, &CoreGameplay::GameComplete);
  GameEvents::ActionRestartGame.Unsubscribe(this, &CoreGameplay::ClearAllData);
  if (instance == this) instance = nullptr;
}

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
  LoadTarget();
  MoveNewTarget();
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
  engine::Ref<CoreGameplay> self(this);
  if (Target* current = currentTarget.get()) {
    glm::vec3 to = AnchorLocalPosition(manager ? manager->targetPosition1 : nullptr, *current);
    engine::Tweens::LocalMove(current->transform(), to, kTargetMoveTime)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([self, arrived = engine::Ref<Target>(current)] {
          if (!self) return;
          // A target retired while it was still moving in must not reopen the slots: its
          // successor enables them when it arrives in turn, and after the last target its own
          // leaving does, which is what the win waits for.
          if (self->currentTarget.get() == arrived.get() && !self->isAllTargetsComplete) {
            self->isSlotEnabled = true;
            self->CheckDocksForTarget();
          }
          HideTrail(arrived.get());
        });
  }
  Target* next = nextTarget.get();
  if (allTargets().size() > 1 && next) {
    glm::vec3 to = AnchorLocalPosition(manager ? manager->targetPosition2 : nullptr, *next);
    engine::Tweens::LocalMove(next->transform(), to, kTargetMoveTime)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([arrived = engine::Ref<Target>(next)] { HideTrail(arrived.get()); });
  }
}

void CoreGameplay::LoadNextTarget() {
  if (isGameComplete || isGameOver || isAllTargetsComplete) return;
  isSlotEnabled = false;
  if (VisualLayer::instance) VisualLayer::instance->RemoveTarget(currentTarget.get());
  auto& targets = allTargets();
  if (!targets.empty()) targets.erase(targets.begin());
  if (!targets.empty()) {
    LoadTarget();
  } else {
    isAllTargetsComplete = true;
    GameEvents::FireEventGameCompleteAction();
  }
}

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
  if (!target || !target->IsAlive()) return;
  for (auto& plate : target->collectedPlates) {
    if (plate) target->scene().Destroy(plate->gameObject());
  }
  target->collectedPlates.clear();
  target->scene().Destroy(target->gameObject());
}

void CoreGameplay::EnableSlots() {
  isSlotEnabled = true;
  CheckDocksForTarget();
}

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

// ---------------------------------------------------------------------------------------------
// Docks

int CoreGameplay::UnlockedCount() const {
  return std::clamp(maxItemsForQueue, 0, static_cast<int>(docks.size()));
}

void CoreGameplay::CheckDockUnlocked() {
  LevelManager* manager = LevelManager::instance;
  for (std::size_t i = 0; i < docks.size(); ++i) {
    Docks* dock = docks[i].get();
    if (!dock) continue;
    if (static_cast<int>(i) < maxItemsForQueue) {
      dock->isLocked = false;
      dock->HideLock();
    } else {
      dock->isLocked = true;
      int level = 0;
      if (manager) level = i == 3 ? manager->dockUnlockLevel1 : manager->dockUnlockLevel2;
      dock->ShowLock(level);
    }
  }
}

namespace {
bool DockTakes(const Docks* dock, ColorType color) {
  return dock && !dock->CheckDockFull() &&
         (dock->color == color || dock->color == ColorType::NoColor);
}
}  // namespace

bool CoreGameplay::CanPlaceInDock(const SinglePlate* singlePlate) const {
  if (!singlePlate) return false;
  const int regular = UnlockedCount() - 1;
  for (int i = 0; i < regular; ++i) {
    if (DockTakes(docks[static_cast<std::size_t>(i)].get(), singlePlate->color)) return true;
  }
  return false;
}

int CoreGameplay::FindDock(const SinglePlate* singlePlate) const {
  if (!singlePlate) return -1;
  const int unlocked = UnlockedCount();
  for (int i = 0; i < unlocked; ++i) {
    if (DockTakes(docks[static_cast<std::size_t>(i)].get(), singlePlate->color)) return i;
  }
  return -1;
}

Docks* CoreGameplay::GetAvailableDock(const SinglePlate* singlePlate) {
  const int index = FindDock(singlePlate);
  if (index < 0) return nullptr;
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
    if (IsCurrentTargetFull()) break;
    if (isGameComplete) return;
    if (!isSlotEnabled) break;
    Docks* dock = dockRef.get();
    if (!dock) continue;
    const Target* target = currentTarget.get();
    if (target && dock->color == target->color) {
      const int m = static_cast<int>(dock->singleDockSlots.size());
      for (int k = 0; k < m; ++k) {
        SingleDockSlot* place = dock->singleDockSlots[static_cast<std::size_t>(k)].get();
        if (!place || place->isEmpty || IsCurrentTargetFull()) continue;
        engine::Ref<SinglePlate> plate = place->singlePlate;
        place->singlePlate.Reset();
        place->isEmpty = true;
        if (plate) {
          AddPlateToTargetSlot(plate.get(), k, m, true, place);
          std::erase_if(platesInDocks,
                        [&](const engine::Ref<SinglePlate>& p) { return p == plate; });
        }
        if (!isSlotEnabled) break;
      }
    }
    dock->CheckStatus();
  }
  // The level's last target was just filled from the docks: the board is about to be cleared, so
  // nothing is packed.
  if (isGameComplete) return;
  SortDocks();
  const int last = UnlockedCount() - 1;
  if (last >= 0 && docks[static_cast<std::size_t>(last)] &&
      docks[static_cast<std::size_t>(last)]->isEmpty && VisualLayer::instance) {
    VisualLayer::instance->HideAlert();
  }
}

void CoreGameplay::SortDocks() {
  for (std::size_t i = 0; i < docks.size(); ++i) {
    Docks* dock = docks[i].get();
    if (!dock || !dock->isEmpty) continue;
    for (std::size_t j = i + 1; j < docks.size(); ++j) {
      Docks* other = docks[j].get();
      if (!other || other->isEmpty) continue;
      dock->isEmpty = false;
      dock->color = other->color;
      dock->AddPlatesFromDock(other);
      other->isEmpty = true;
      other->EmptyDock();
      break;
    }
  }
}

void CoreGameplay::ResetDocks() {
  for (auto& dock : docks) {
    if (!dock) continue;
    dock->EmptyDock();
    dock->ResetDockReferences();
  }
}

// ---------------------------------------------------------------------------------------------
// End of the level

void CoreGameplay::CheckForGameOver() {
  std::erase_if(gameOverChecks_, [](const engine::CoroutineHandle& h) { return !h.IsRunning(); });
  gameOverChecks_.push_back(StartCoroutine(GameOverCheck()));
}

engine::Co CoreGameplay::GameOverCheck() {
  // Built apart from the co_await: GCC 12 mishandles capturing lambdas inside a co_await
  // expression.
  engine::WaitUntil slotsEnabled([this] { return isSlotEnabled; });
  co_await std::move(slotsEnabled);
  if (!IsCurrentTargetFull() && !HasEmptyDocks()) LoseLevel();
}

void CoreGameplay::LoseLevel() {
  if (isGameOver || isGameComplete) return;
  GameEvents::FireEventGameLoseAction();
}

void CoreGameplay::GameOver() {
  engine::Services::Analytics().ReportLevelFinished(false, 0, LevelName());
  isGameOver = true;
}

void CoreGameplay::GameComplete() {
  isGameComplete = true;
  GameWin();
}

void CoreGameplay::GameWin() {
  engine::Services::Analytics().ReportLevelFinished(true, 0, LevelName());
  winSequence_ = StartCoroutine(ClearAfterWinComplete());
  // The progress is saved at once, before any animation.
  if (LevelManager::instance) LevelManager::instance->UpdateLevelNumber();
}

engine::Co CoreGameplay::ClearAfterWinComplete() {
  engine::WaitUntil slotsEnabled([this] { return isSlotEnabled; });
  co_await std::move(slotsEnabled);
  inWinSequence_ = true;
  ClearAllData();
  inWinSequence_ = false;
  GameEvents::FireEventGameWinAction();
}

void CoreGameplay::StopLevelSequences() {
  for (auto& check : gameOverChecks_) StopCoroutine(check);
  gameOverChecks_.clear();
  if (!inWinSequence_) StopCoroutine(winSequence_);
  winSequence_ = engine::CoroutineHandle();
}

void CoreGameplay::ClearAllData() {
  // Waits started for this level must not act on the next one (a replay asked for while the win
  // was still waiting for the last target to leave, a loss check still waiting for slots).
  StopLevelSequences();
  if (VisualLayer::instance) {
    VisualLayer::instance->VisualReset(currentTarget.get(), platesInLevel(), allTargets(),
                                       platesInDocks);
  }
  if (Target* target = currentTarget.get()) target->collectedPlates.clear();
  platesInLevel().clear();
  platesInDocks.clear();
  ResetDocks();
  currentTarget.Reset();
  isAllTargetsComplete = false;
  allTargets().clear();
  GameEvents::FireEvenGameResetAction();
}

// ---------------------------------------------------------------------------------------------
// A board with no move left

bool CoreGameplay::IsLevelInPlay() {
  return currentTarget && !isGameOver && !isGameComplete && !isAllTargetsComplete;
}

bool CoreGameplay::IsBoardAtRest() const {
  if (!isSlotEnabled) return false;
  engine::Scene& world = scene();
  return world.GetSystem<engine::TweenManager>().RunningCount() == 0 &&
         world.GetSystem<engine::Scheduler>().RunningCount() == 0;
}

namespace {
// The lowest plate of the stack that the rules have not sent yet; null when all have gone.
const SinglePlate* LowestUnsent(const Plate& stack) {
  for (const auto& single : stack.singlePlates) {
    if (single && !single->isSent) return single.get();
  }
  return nullptr;
}
}  // namespace

bool CoreGameplay::HasStackStanding() const {
  const auto& stacks = levelInfo ? levelInfo->allPlates : emptyPlates_;
  return std::any_of(stacks.begin(), stacks.end(),
                     [](const engine::Ref<Plate>& stack) { return stack && LowestUnsent(*stack); });
}

bool CoreGameplay::HasMoveLeft() const {
  const auto& stacks = levelInfo ? levelInfo->allPlates : emptyPlates_;
  for (const auto& stack : stacks) {
    if (!stack || !stack->IsPlayable()) continue;
    const SinglePlate* bottom = LowestUnsent(*stack);
    if (!bottom) continue;
    if (CanPlaceInSlot(bottom) || CanPlaceInDock(bottom)) return true;
    if (IsLastDockEmpty() && FindDock(bottom) >= 0) return true;
  }
  return false;
}

void CoreGameplay::Update() {
  // Every change to the board (a tap, a landing, a target arriving, a tray vanishing) runs tweens
  // or delayed sequences, so asking once as the board comes to rest sees every state it settles
  // in, and an idle board costs nothing more.
  const bool atRest = IsBoardAtRest();
  if (atRest && !wasAtRest_ && IsLevelInPlay() && HasStackStanding() && !HasMoveLeft()) {
    LoseLevel();
  }
  wasAtRest_ = atRest;
}

}  // namespace game
