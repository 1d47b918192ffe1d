/*
 * Plays the game's sounds and vibrations and stores the music, sound and haptic switches.
 * Instance() finds the manager in the current scene and runs Init(), which gives each entry of
 * Sounds its own AudioSource; the play and stop methods then look entries up by name. soundBG is
 * the index of the current background track, or -1 for none, and decides which of the two mute
 * switches governs a source.
 */
#include "game/audio/AudioManager.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"

namespace game {
namespace {

engine::Ref<AudioManager>& Cached() {
  static engine::Ref<AudioManager> cached;
  return cached;
}

// A key never stored reads as 1, so the switches start on; a stored value other than 1 means off.
bool ReadSwitch(const char* key) { return engine::Storage::Prefs().GetInt(key, 1) == 1; }

void WriteSwitch(const char* key, bool on) {
  auto& prefs = engine::Storage::Prefs();
  prefs.SetInt(key, on ? 1 : 0);
  prefs.Flush();
}

}  // namespace

const char* SoundNamesName(SoundNames name) {
  switch (name) {
    case SoundNames::BGM:
      return "BGM";
    case SoundNames::Button:
      return "Button";
    case SoundNames::Win:
      return "Win";
    case SoundNames::Lose:
      return "Lose";
    case SoundNames::TargetFill:
      return "TargetFill";
    case SoundNames::TargetFill2:
      return "TargetFill2";
    case SoundNames::PlateTap:
      return "PlateTap";
    case SoundNames::PlatePlace:
      return "PlatePlace";
    case SoundNames::PlateTrail:
      return "PlateTrail";
    case SoundNames::TrayVanish:
      return "TrayVanish";
  }
  return "Unknown";
}

AudioManager* AudioManager::Instance() {
  auto& cached = Cached();
  if (!cached) {
    engine::Scene* scene = engine::Scene::Current();
    AudioManager* found = scene ? scene->FindObjectOfType<AudioManager>(true) : nullptr;
    // When nothing is found the reference stays empty, so the next call searches again.
    cached = found;
    if (found) found->Init();
  }
  return cached.get();
}

void AudioManager::Init() {
  for (auto& sound : Sounds) {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->clip = sound.Clip;
    source->mixerGroup = MixerGroup;
    sound.Source = source;
  }
  initialized_ = true;
  // Needs the sources created above, since both calls work by setting their mute flags.
  EnableBGM(IsMusicEnabled());
  EnableSFX(IsSoundEnabled());
}

bool AudioManager::IsMusicEnabled() { return ReadSwitch(AudioConstants::MusicKey); }
bool AudioManager::IsSoundEnabled() { return ReadSwitch(AudioConstants::SoundKey); }
bool AudioManager::IsHapticEnabled() { return ReadSwitch(AudioConstants::HapticKey); }

void AudioManager::SetMusicEnable(bool enable) {
  WriteSwitch(AudioConstants::MusicKey, enable);
  EnableBGM(enable);
}

void AudioManager::SetSoundEnable(bool enable) {
  WriteSwitch(AudioConstants::SoundKey, enable);
  EnableSFX(enable);
}

// There is no source to update: Play() and PlayOneShot() read this switch from storage each time.
void AudioManager::SetHapticEnable(bool enable) { WriteSwitch(AudioConstants::HapticKey, enable); }

void AudioManager::EnableBGM(bool enable) {
  enabledBGM = enable;
  if (soundBG >= 0 && Sounds[static_cast<std::size_t>(soundBG)].Source) {
    Sounds[static_cast<std::size_t>(soundBG)].Source->mute = !enable;
  }
}

void AudioManager::EnableSFX(bool enable) {
  enabledSFX = enable;
  for (std::size_t i = 0; i < Sounds.size(); ++i) {
    // The background track follows the music switch, so the sound switch must leave it alone.
    if (static_cast<int>(i) == soundBG) continue;
    if (Sounds[i].Source) Sounds[i].Source->mute = !enabledSFX;
  }
}

Sound* AudioManager::Find(SoundNames soundName, bool warn) {
  for (auto& sound : Sounds) {
    if (sound.SoundName == soundName) return &sound;
  }
  if (warn) engine::Log::Warning(std::string("Sound not found! ") + SoundNamesName(soundName));
  return nullptr;
}

void AudioManager::PlayBGM(SoundNames soundName, float volume) {
  StopBGM();
  Sound* sound = Find(soundName, true);
  // The entry's distance from the start of Sounds is its index: the third entry gives 2.
  soundBG = sound ? static_cast<int>(sound - Sounds.data()) : -1;
  if (!sound || !sound->Source) return;
  sound->Source->volume = volume;
  sound->Source->loop = true;
  // Playback starts even with music off, only muted, so EnableBGM(true) just has to clear the flag
  // to make the track heard.
  sound->Source->mute = !enabledBGM;
  sound->Source->Play();
}

void AudioManager::StopBGM() {
  if (soundBG < 0) return;
  if (auto& source = Sounds[static_cast<std::size_t>(soundBG)].Source) source->Stop();
  // From here EnableSFX() treats the entry as an ordinary sound again.
  soundBG = -1;
}

void AudioManager::Play(SoundNames soundName, bool loop, float volume) {
  Sound* sound = Find(soundName, true);
  if (!sound || !sound->Source) return;
  sound->Source->volume = volume;
  sound->Source->loop = loop;
  sound->Source->mute = !enabledSFX;
  sound->Source->Play();
  // Haptics have their own switch, so a muted sound can still vibrate; an entry without a source
  // has already returned and does not.
  if (IsHapticEnabled()) PlayHaptic(sound->haptic);
}

void AudioManager::PlayOneShot(SoundNames soundName, float volume) {
  Sound* sound = Find(soundName, true);
  if (!sound || !sound->Source) return;
  sound->Source->volume = volume;
  sound->Source->loop = false;
  sound->Source->mute = !enabledSFX;
  sound->Source->PlayOneShot(sound->Clip);
  if (IsHapticEnabled()) PlayHaptic(sound->haptic);
}

void AudioManager::Stop(SoundNames soundName) {
  // Stopping a name that has no entry is no error, hence no warning.
  Sound* sound = Find(soundName, false);
  if (sound && sound->Source) sound->Source->Stop();
}

void AudioManager::PlayHaptic(Haptics haptic) {
  switch (haptic) {
    case Haptics::None:
      return;
    case Haptics::Light:
      engine::Services::Haptics().Light();
      return;
    case Haptics::Medium:
      engine::Services::Haptics().Medium();
      return;
    case Haptics::High:
      engine::Services::Haptics().Heavy();
      return;
  }
  // Reached only by a value with no case above, since each case returns.
  throw std::out_of_range("haptic");
}

}  // namespace game
