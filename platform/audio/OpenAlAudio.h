#pragma once
// The game's sound on a real audio device, for the desktop and web front-ends. One object for the
// whole run:
//
//   platform::audio::OpenAlAudio audio;         // before or after the scene is built
//   std::string warning;
//   audio.Init(&warning);                       // once, at start-up
//   ... every frame, after the scene has stepped:
//   audio.Update();
//   ... on the web, from the first touch or key press:
//   audio.Resume();
//
// From Init on it plays what the scene's AudioSources say (clip, volume, loop, mute, overlapping
// one-shots, stop) and follows later changes of their volume and mute; a sound cut short by a
// restart or a stop fades out rather than clicking. The game itself starts no music; a front-end
// that wants it calls the audio manager's PlayBGM(SoundNames::BGM).
//
// Without an audio device the game runs silently: Init logs one warning (and gives its text in
// `warning`), answers false, and every other call does nothing.

#include <memory>
#include <string>
#include <vector>

#include "platform/app/FramePass.h"
#include "platform/audio/SoundBank.h"

namespace engine {
class AudioPlayer;
}

namespace platform::audio {

class OpenAlBackend;

// It is the sound output of the shared frame loop (App::SetAudio) in the window and the page.
class OpenAlAudio : public AudioOutput {
 public:
  // `soundFolder`: where the recipes are (one "<clip>.json" per clip).
  explicit OpenAlAudio(std::string soundFolder = BundledSoundFolder());
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  // Opens the default device and renders the sound bank. A recipe that cannot be read is logged
  // as an error naming its file and key, and only that clip stays silent. False when there is no
  // device (logged as one warning); then `warning`, when given, receives the same text.
  bool Init(std::string* warning = nullptr);
  // As Init, but renders nothing yet, for a front-end that must not stop for the whole bank (the
  // page, whose every long task is a frozen screen): RenderStep() makes the clips a piece at a
  // time, the short ones first and the music last, and each plays from the moment it is
  // finished. A sound asked for before its clip is ready is skipped, not waited for.
  bool Open(std::string* warning = nullptr);
  // Reads the recipes (the first call after Open), else renders the clips Open left to make until
  // the clock is `seconds` on (a few thousand samples' work more at most); true once every clip
  // is ready, at once after Init or without a device.
  bool RenderStep(double seconds);
  // Once per frame after the scene step; cheap, and safe to call before Init or without a device.
  void Update();
  void Update(double) override { Update(); }
  // The browser starts audio suspended until the page is touched: call this from the first touch
  // or key press. Nothing to do natively.
  void Resume();

  // Stops every sound and closes the device (the destructor does too); Init may open it again.
  void Shutdown();

  // Scales everything the game plays; 1 is the clips as rendered.
  void SetMasterGain(float gain);

  bool hasDevice() const { return context_ != nullptr; }
  // Whether Init made a sound of `clip` (its recipe was there and could be read).
  bool HasClip(const std::string& clip) const;
  // Voices sounding now; for tests and diagnostics.
  int playingVoices() const;

 private:
  std::string soundFolder_;
  // Only the names: the rendered samples live in OpenAL's buffers, not twice in memory.
  std::vector<std::string> clips_;
  // Makes a context on a device just opened (null when none could be) and keeps both; on a
  // failure closes the device, says so once and answers false.
  bool Connect(void* openedDevice, std::string* warning);

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  std::unique_ptr<OpenAlBackend> backend_;
  std::unique_ptr<SoundBankRenderer> renderer_;  // Open's clips still to make
  // Open's recipe files, read by RenderStep a few at a time (parsing all of them at once is one
  // long task in a browser), and what was read of them so far.
  std::vector<std::string> recipeFiles_;
  std::size_t recipesRead_ = 0;
  std::vector<SoundRecipe> recipes_;
  bool recipesToRead_ = false;  // Open's recipes not all read yet
  std::unique_ptr<engine::AudioPlayer> player_;
  float masterGain_ = 1.0f;
};

}  // namespace platform::audio
