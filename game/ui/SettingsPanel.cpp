/*
 * Connects the settings panel's switches and buttons to the audio settings, colour symbols,
 * language and level manager. Showing the panel picks Retry or GiveUp for the level and clears any
 * earlier give-up question. Replay and resume each fire their game event before the panel hides.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/content/Strings.h"
#include "game/level/LevelManager.h"
#include "game/ui/ColorSymbols.h"
#include "game/ui/GameEvents.h"

namespace game {

void SettingsPanel::SyncSwitches() {
  if (toggleSFX) toggleSFX->SetIsOnWithoutNotify(AudioManager::IsSoundEnabled());
  if (toggleHaptic) toggleHaptic->SetIsOnWithoutNotify(AudioManager::IsHapticEnabled());
  if (toggleColorSymbols) toggleColorSymbols->SetIsOnWithoutNotify(ColorSymbols::IsEnabled());
}

void SettingsPanel::OnEnable() {
  // The flag is never cleared, so showing the panel again leaves the switches as they stand.
  if (!switchesSynced_) {
    switchesSynced_ = true;
    SyncSwitches();
  }
  // Without a level manager the level counts as an ordinary one, and Retry shows.
  ShowLevelButtons(LevelManager::instance && LevelManager::instance->isHardLevel);
}

void SettingsPanel::OnDisable() { ShowLevelButtons(false); }

void SettingsPanel::ShowLevelButtons(bool hardLevel) {
  if (Retry) Retry->gameObject()->SetActive(!hardLevel);
  if (GiveUp) GiveUp->gameObject()->SetActive(hardLevel);
  // Each showing of the panel asks afresh.
  giveUpAsked_ = false;
  if (giveUpQuestion) giveUpQuestion->SetActive(false);
}

// Once the question is up, further calls keep answering true until ShowLevelButtons clears the
// flag.
bool SettingsPanel::ConfirmGiveUp() {
  if (giveUpAsked_) return true;
  giveUpAsked_ = true;
  if (giveUpQuestion) giveUpQuestion->SetActive(true);
  return false;
}

void SettingsPanel::BGMButtonCallback(bool isOn) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicEnable(isOn);
}

void SettingsPanel::SFXButtonCallback(bool isOn) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetSoundEnable(isOn);
}

void SettingsPanel::HapticButtonCallback(bool isOn) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetHapticEnable(isOn);
}

void SettingsPanel::ColorSymbolsButtonCallback(bool isOn) { ColorSymbols::SetEnabled(isOn); }

void SettingsPanel::LanguageButtonCallback() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(SoundNames::Button, 1.0f);
  // No label is touched here: LocalizedText compares Strings::version() in its own Update and
  // rewrites itself.
  Strings::Choose(Strings::Next());
}

void SettingsPanel::ReplayCallback() {
  // Tested before the sound and the event, so a refused press has no effect and the panel stays
  // open.
  if (LevelManager::instance && !LevelManager::instance->CanLeaveLevel()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(SoundNames::Button, 1.0f);
  // Goes out ahead of the reload, so the clearing it sets off concerns the old board.
  GameEvents::FireEventRestartGameAction();
  if (LevelManager::instance) LevelManager::instance->ReloadLevel();
  Hide();
}

void SettingsPanel::ResumeGame() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(SoundNames::Button, 1.0f);
  GameEvents::FireEventResumeGameAction();
  Hide();
}

void SettingsPanel::Hide() { gameObject()->SetActive(false); }

}  // namespace game
