/*
 * Sends each fire through FireNamed, which tells the observer first and the event's subscribers
 * second.
 */
#include "game/ui/GameEvents.h"

namespace game {
namespace {

// A function-local static is built on first use, so a fire during another file's static
// initialization still finds it. The reference lets callers replace the observer in place.
GameEvents::FireObserver& Observer() {
  static GameEvents::FireObserver observer;
  return observer;
}

}  // namespace

void GameEvents::Notify(const char* name, std::optional<bool> argument) {
  // Calling an empty std::function throws, hence the test.
  if (Observer()) Observer()(name, argument);
}

void GameEvents::FireNamed(const GameEvent<>& event) {
  // Notifying before firing keeps a trace in order: an event fired by a subscriber is reported
  // after the one that caused it.
  Notify(event.name(), std::nullopt);
  event.Fire();
}

void GameEvents::FireNamed(const GameEvent<bool>& event, bool value) {
  Notify(event.name(), value);
  event.Fire(value);
}

void GameEvents::FireEventStartGameAction() { FireNamed(ActionStartGame); }
void GameEvents::FireEventRestartGameAction() { FireNamed(ActionRestartGame); }
void GameEvents::FireEventGameCompleteAction() { FireNamed(ActionGameComplete); }
void GameEvents::FireEvenGameResetAction() { FireNamed(ActionGameReset); }
void GameEvents::FireEventGameWinAction() { FireNamed(ActionGameWin); }
void GameEvents::FireEventGameLoseAction() { FireNamed(ActionGameLose); }
void GameEvents::FireEventResumeGameAction() { FireNamed(ActionResumeGame); }
void GameEvents::FireEventPauseGameAction() { FireNamed(ActionPauseGame); }
void GameEvents::FireEventSetBGMVolume(bool _isOn) { FireNamed(ActionSetVolumeBGM, _isOn); }
void GameEvents::FireEventSetSFXVolume(bool _isOn) { FireNamed(ActionSetVolumeSFX, _isOn); }
void GameEvents::FireEventSetHapticVolume(bool _isOn) { FireNamed(ActionSetVolumeHaptic, _isOn); }
void GameEvents::FireEventSaveDataAction() { FireNamed(ActionSaveData); }

void GameEvents::SetFireObserver(FireObserver observer) { Observer() = std::move(observer); }

void GameEvents::ClearAllForTests() {
  // Two loops, because GameEvent<> and GameEvent<bool> are unrelated types. An event added to the
  // hub must be added here too, or its subscriptions outlive the clearing.
  for (GameEvent<>* event :
       {&ActionStartGame, &ActionRestartGame, &ActionGameComplete, &ActionGameReset, &ActionGameWin,
        &ActionGameLose, &ActionResumeGame, &ActionPauseGame, &ActionSaveData}) {
    event->Clear();
  }
  for (GameEvent<bool>* event : {&ActionSetVolumeBGM, &ActionSetVolumeSFX, &ActionSetVolumeHaptic})
    event->Clear();
  Observer() = nullptr;
}

}  // namespace game
