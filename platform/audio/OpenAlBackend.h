#pragma once
// The engine's audio backend on OpenAL: one buffer per clip of the sound bank, a small pool of
// sources as voices. Needs a current OpenAL context for its whole life (OpenAlAudio sees to it).

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"

namespace platform::audio {

class OpenAlBackend : public engine::AudioBackend {
 public:
  // Voices sounding at once. Far more than the game overlaps; when all are busy the oldest
  // one-shot is cut so that a new sound is never lost (looping voices are never cut).
  static constexpr int kMaxVoices = 32;

  // A stopped voice is not cut off (a cut mid-wave is heard as a click): its gain goes to 0,
  // which OpenAL ramps down smoothly, and its source is left alone this long before it plays
  // anything else.
  static constexpr double kFadeSeconds = 0.1;

  // Uploads every clip of `bank` (which may be dropped afterwards). `coming`: clips that are still
  // being made and arrive later through Add(); until then a sound of one is skipped quietly.
  explicit OpenAlBackend(const SoundBank& bank, std::vector<std::string> coming = {});
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  // The clips still being made, replacing the list given before.
  void SetComing(std::vector<std::string> coming) { coming_ = std::move(coming); }
  // Uploads one more clip, which plays from now on (a name already there keeps its first clip).
  void Add(const SoundClip& clip);

  Voice Start(const std::string& clip, float gain, bool loop) override;
  void SetGain(Voice voice, float gain) override;
  void Stop(Voice voice) override;
  bool IsPlaying(Voice voice) const override;
  // Stops for good the sources whose fade-out is over.
  void Update() override;

 private:
  struct Slot {
    unsigned source = 0;
    Voice voice = 0;  // 0: free, or fading out after a stop
    bool loop = false;
    std::chrono::steady_clock::time_point stoppedAt{};
  };
  Slot* SlotOf(Voice voice);
  const Slot* SlotOf(Voice voice) const;
  Slot* FreeSlot();

  std::map<std::string, unsigned> buffers_;
  std::vector<Slot> slots_;
  std::vector<std::string> warnedClips_;
  std::vector<std::string> coming_;
  Voice nextVoice_ = 1;
};

}  // namespace platform::audio
