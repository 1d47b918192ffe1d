#pragma once
// What a front-end's sound output offers the engine: voices that play a named clip from its
// beginning, once or looping, at a gain. The engine's AudioPlayer decides which voices sound and
// how loud; a backend (OpenAL on the desktop and the web) only carries that out.

#include <string>

namespace engine {

class AudioBackend {
 public:
  // 0 never names a voice.
  using Voice = int;

  virtual ~AudioBackend() = default;
  // Starts `clip` from its beginning. Returns 0 when it cannot (a clip it does not know, or no
  // voice left); the caller then has nothing to stop or adjust.
  virtual Voice Start(const std::string& clip, float gain, bool loop) = 0;
  // Adjusts a voice that is still playing; a voice that has ended is ignored.
  virtual void SetGain(Voice voice, float gain) = 0;
  virtual void Stop(Voice voice) = 0;
  // False once the voice has reached its end, was stopped, or never started.
  virtual bool IsPlaying(Voice voice) const = 0;
  // Once per frame, before the player adjusts the voices: the backend's own housekeeping.
  virtual void Update() {}
};

}  // namespace engine
