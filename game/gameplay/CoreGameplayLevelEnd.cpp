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

// The level's end: lost when no dock has room (or no move is left), won when every target is
// served, and the board cleared for the next level.

namespace game {
namespace {

std::string LevelName() {
  return LevelManager::instance ? LevelManager::instance->GetCurrentLevelString() : std::string();
}

}  // namespace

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
