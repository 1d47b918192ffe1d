#pragma once
// A player for one clip. Headless it plays nothing; it keeps the state a front-end needs to make
// the sound (clip, volume, loop, mute, playing) and tells listeners about every start, so tests and
// the simulator can hear the game. A front-end makes it audible with an AudioPlayer, which also
// follows later changes of `volume` and `mute`.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

struct AudioEvent {
  enum class Kind { Play, PlayOneShot, Stop };
  Kind kind;
  std::string clip;
  float volume;  // the source's volume, times the one-shot's own scale
  bool loop;
  bool mute;
  float volumeScale;  // a one-shot's own scale; 1 for Play and Stop
};

class AudioSource : public Component {
 public:
  std::string clip;
  std::string mixerGroup;
  float volume = 1.0f;
  bool loop = false;
  bool mute = false;

  bool isPlaying() const { return isPlaying_; }
  // Starts the clip from its beginning (a playing clip restarts).
  void Play();
  // Plays the clip once over whatever this source is playing.
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);
  void Stop();
  // One-shots started since creation (they overlap; none is cut off by the next).
  int oneShotCount() const { return oneShots_; }

  // Every start and stop of every source, in order. Returns an id for RemoveListener.
  static int AddListener(std::function<void(const AudioSource&, const AudioEvent&)> listener);
  static void RemoveListener(int id);

 private:
  void Notify(const AudioEvent& event) const;
  bool isPlaying_ = false;
  int oneShots_ = 0;
};

}  // namespace engine
