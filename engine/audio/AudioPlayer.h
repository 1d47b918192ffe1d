#pragma once
// Plays what every AudioSource says through a backend: a source's Play is one voice (restarted by
// the next Play), each PlayOneShot a voice of its own that overlaps the others, Stop silences all
// of the source's voices. Volume and mute are fields a caller sets directly, so Update reads them
// back every frame and adjusts the voices; a muted source keeps playing at gain 0, so unmuting it
// mid-clip is heard from where it has got to. A destroyed source's voices stop.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace engine {

class AudioPlayer {
 public:
  // Listens to every AudioSource from now on; `backend` must outlive the player.
  explicit AudioPlayer(AudioBackend& backend);
  // Stops every voice it started.
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Once per frame, after the scene has stepped: follows volume and mute, forgets ended voices and
  // stops the voices of destroyed sources.
  void Update();

  // Scales every voice (the master volume); applied at the next Update.
  float masterGain = 1.0f;

  // Voices started and not yet seen to end; for tests and diagnostics.
  int playingVoices() const;

 private:
  struct OneShot {
    AudioBackend::Voice voice;
    float volumeScale;
  };
  struct Tracked {
    const AudioSource* key;  // identity only; read through `source`
    Ref<const AudioSource> source;
    AudioBackend::Voice main = 0;
    std::vector<OneShot> oneShots;
  };

  void OnEvent(const AudioSource& source, const AudioEvent& event);
  Tracked& TrackedFor(const AudioSource& source);
  float GainOf(const AudioSource& source, float volumeScale) const;
  void StopAll(Tracked& tracked);

  AudioBackend& backend_;
  int listener_;
  std::vector<Tracked> tracked_;
};

}  // namespace engine
