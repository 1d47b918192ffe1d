#pragma once
// Every clip the game can play, rendered from its recipe: what the audio backend turns into
// buffers. Clips are named by their recipe's file name ("plate_tap" from plate_tap.json), the
// same names the scene configures on the audio manager.

#include <string>
#include <vector>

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

class SoundBank {
 public:
  // Reads and renders every "<clip>.json" in `folder`, in name order. A recipe that cannot be
  // read is left out and its problem ("sounds/win.json: voices[2].attack: expected a number,
  // found a string") added to `errors`; the others still load. Answers whether all of them did
  // (false also when the folder cannot be listed).
  bool LoadFolder(const std::string& folder, std::vector<std::string>& errors);
  // Renders one recipe, replacing a clip of the same name.
  void Add(const SoundRecipe& recipe);

  // Empty: no such clip.
  const SoundClip* Find(const std::string& name) const;
  const std::vector<SoundClip>& clips() const { return clips_; }

 private:
  std::vector<SoundClip> clips_;
};

}  // namespace platform::audio
