#pragma once
// The in-game settings panel: the sound-effect, vibration and colour-symbol switches, the
// language control, the replay and resume
// actions, and the choice between the Retry button (ordinary levels) and the GiveUp button (hard
// levels). Sits on the panel's root object; its opening and closing animation is PanelAnimation's.

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Toggle;
}  // namespace engine

namespace game {

class SettingsPanel : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggleSFX;
  engine::Ref<engine::Toggle> toggleHaptic;
  engine::Ref<engine::Toggle> toggleColorSymbols;
  engine::Ref<engine::Button> Retry;
  engine::Ref<engine::Button> GiveUp;
  // Shown over GiveUp once it has been pressed: giving up a hard level moves on past it for good,
  // so the first press only asks.
  engine::Ref<engine::GameObject> giveUpQuestion;

  // The switches' listeners, called with the new state; each writes the stored setting.
  void BGMButtonCallback(bool isOn);
  void SFXButtonCallback(bool isOn);
  void HapticButtonCallback(bool isOn);
  // The colour-blind aid's switch (ColorSymbols).
  void ColorSymbolsButtonCallback(bool isOn);
  // The language control: the button sound, then the next language is chosen and stored; every
  // label follows at once.
  void LanguageButtonCallback();
  // Button sound, restart event (the board is cleared), level reload, then the panel hides. Does
  // nothing once the level is won (LevelManager::CanLeaveLevel).
  void ReplayCallback();
  // Button sound, resume event, then the panel hides.
  void ResumeGame();
  // GiveUp's press: false the first time in a showing of the panel (the question comes up), true
  // the second time (give up now).
  bool ConfirmGiveUp();

 protected:
  // On the first showing: the switches take the stored settings, without writing them back. A
  // start hook would be too late: a panel shown during a frame starts only in the next one, after
  // it has been drawn once. Then Retry or GiveUp, by whether the level being played is a hard one.
  void OnEnable() override;
  // Back to the ordinary-level state.
  void OnDisable() override;

 private:
  void ShowLevelButtons(bool hardLevel);
  void SyncSwitches();
  void Hide();
  bool switchesSynced_ = false;
  bool giveUpAsked_ = false;
};

}  // namespace game
