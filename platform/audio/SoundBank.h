#pragma once
// Every clip the game can play, rendered from its recipe: what the audio backend turns into
// buffers. Clips are named by their recipe's file name ("plate_tap" from plate_tap.json), the
// same names the scene configures on the audio manager.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/RenderSound.h"
#include "platform/audio/SoundRecipe.h"

namespace platform::audio {

struct SoundClip {
  std::string name;
  bool loop = false;
  std::vector<float> samples;  // mono, kSampleRate, strictly inside (-1, 1)

  double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// The recipes that ship with the game (assets/sounds).
std::string BundledSoundFolder();

// Reads every "<clip>.json" in `folder`, in name order. A recipe that cannot be read is left out
// and its problem ("sounds/win.json: voices[2].attack: expected a number, found a string") added
// to `errors`; `all`, when given, says whether every one was read (false also when the folder
// cannot be listed).
std::vector<SoundRecipe> ReadSoundFolder(const std::string& folder,
                                         std::vector<std::string>& errors, bool* all = nullptr);
// The same a file at a time, for a front-end that reads them across frames: the recipe files of
// `folder` in name order (false, with the problem in `errors`, when it cannot be listed), and one
// of them read as ReadSoundFolder reads it (false, with its problem in `errors`, when it cannot).
bool ListSoundFolder(const std::string& folder, std::vector<std::string>& files,
                     std::vector<std::string>& errors);
bool ReadSoundRecipeFile(const std::string& file, std::vector<SoundRecipe>& recipes,
                         std::vector<std::string>& errors);

class SoundBank {
 public:
  // Reads and renders every "<clip>.json" in `folder`, in name order. A recipe that cannot be
  // read is left out and its problem ("sounds/win.json: voices[2].attack: expected a number,
  // found a string") added to `errors`; the others still load. Answers whether all of them did
  // (false also when the folder cannot be listed).
  bool LoadFolder(const std::string& folder, std::vector<std::string>& errors);
  // Puts a clip rendered elsewhere in, replacing one of the same name.
  void Add(SoundClip clip);
  // Renders one recipe, replacing a clip of the same name.
  void Add(const SoundRecipe& recipe);

  // Empty: no such clip.
  const SoundClip* Find(const std::string& name) const;
  const std::vector<SoundClip>& clips() const { return clips_; }

 private:
  std::vector<SoundClip> clips_;
};

// The bank rendered a piece at a time, for a front-end that must not stop for it: the short clips
// first, the looping ones (the music) last, each handed over as soon as it is finished.
class SoundBankRenderer {
 public:
  explicit SoundBankRenderer(std::vector<SoundRecipe> recipes);
  ~SoundBankRenderer();

  // Renders on until the clock passes `until` (a few thousand samples' work later at most) or
  // every clip is done; each clip finished meanwhile goes to `ready`. True when all are done.
  bool Step(SoundRenderer::Clock::time_point until, const std::function<void(SoundClip&&)>& ready);
  bool done() const { return next_ == recipes_.size() && !current_; }
  // The names of the clips still to come, the one being rendered first.
  std::vector<std::string> pending() const;

 private:
  std::vector<SoundRecipe> recipes_;
  std::size_t next_ = 0;
  std::unique_ptr<SoundRenderer> current_;
};

}  // namespace platform::audio
