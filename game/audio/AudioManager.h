#pragma once
// Plays the game's sounds by name, keeps the music, sound-effect and vibration switches in the
// key-value store, and gives each sound an optional haptic impulse.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/audio/SoundNames.h"

namespace engine {
class AudioSource;
}

namespace game {

struct Sound {
  SoundNames SoundName = SoundNames::BGM;
  Haptics haptic = Haptics::None;
  std::string Clip;
  engine::Ref<engine::AudioSource> Source;  // made at initialisation
};

struct AudioConstants {
  static constexpr const char* MusicKey = "MusicDataKey";
  static constexpr const char* SoundKey = "SoundDataKey";
  static constexpr const char* HapticKey = "HapticDataKey";
};

class AudioManager : public engine::Component {
 public:
  std::string MixerGroup = "Master";
  std::vector<Sound> Sounds;
  bool enabledBGM = true;
  bool enabledSFX = true;
  // Index into Sounds of the background music entry; -1 when none.
  int soundBG = -1;

  // The scene's audio manager, initialised on first use (or again after it was destroyed).
  static AudioManager* Instance();

  static bool IsMusicEnabled();
  static bool IsSoundEnabled();
  static bool IsHapticEnabled();
  void SetMusicEnable(bool enable);
  void SetSoundEnable(bool enable);
  void SetHapticEnable(bool enable);

  void PlayBGM(SoundNames soundName, float volume = 1.0f);
  void StopBGM();
  void Play(SoundNames soundName, bool loop = false, float volume = 1.0f);
  void PlayOneShot(SoundNames soundName, float volume = 1.0f);
  void Stop(SoundNames soundName);
  // Throws std::out_of_range naming "haptic" for a value outside the enumeration.
  void PlayHaptic(Haptics haptic);

  bool initialized() const { return initialized_; }

 private:
  void Init();
  void EnableBGM(bool enable);
  void EnableSFX(bool enable);
  Sound* Find(SoundNames soundName, bool warn);

  bool initialized_ = false;
};

}  // namespace game
