#pragma once
// A sound described as data: the recipe a clip is rendered from, read from one JSON file per clip
// (assets/sounds/<clip>.json). README.md ("Sounds") documents the format with examples.
//
// A recipe is a list of voices (an oscillator or noise, with a pitch sweep, an envelope, a filter
// and a gain, starting at a time), optionally written as tracks of notes played on an instrument,
// plus the effects applied to their mix (echo, reverb) and the master gain before the limiter.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/Synth.h"

namespace platform::audio {

struct VoiceRecipe {
  double start = 0.0;  // seconds from the clip's start
  Wave wave = Wave::Sine;
  double freq = 440.0;
  double freqEnd = 0.0;  // 0: no sweep; else the pitch glides (exponentially) to it over the hold
  // Extra sine-like copies of the wave at frequency ratios, each with its own amplitude and decay
  // time (0: the envelope's own); empty: the wave alone.
  struct Partial {
    double ratio = 1.0;
    double amplitude = 1.0;
    double decay = 0.0;
  };
  std::vector<Partial> partials;
  Envelope envelope;
  double gain = 0.5;
  FilterType filter = FilterType::None;
  double cutoff = 2000.0;
  double cutoffEnd = 0.0;  // 0: fixed; else the cutoff glides to it over the hold
  double resonance = 0.7;

  double End() const { return start + envelope.Length(); }
};

struct EchoRecipe {
  double delay = 0.25;
  double feedback = 0.3;
  double mix = 0.3;
};

struct ReverbRecipe {
  double size = 0.5;
  double damping = 0.4;
  double mix = 0.25;
};

struct SoundRecipe {
  std::string name;     // the clip name: the file name without ".json"
  bool loop = false;    // looping clips are exactly `length` long and wrap their tails round
  double length = 0.0;  // seconds; 0: up to the last voice's end plus the effects' tail
  double gain = 1.0;
  double limit = 0.8;  // where the soft limiter starts bending
  // Worked out at half the sample rate and then doubled: for clips with nothing above 5 kHz (the
  // music's pads, bass and filtered pluck), which then render in half the time.
  bool halfRate = false;
  std::vector<VoiceRecipe> voices;  // tracks are expanded into voices when read
  std::optional<EchoRecipe> echo;
  std::optional<ReverbRecipe> reverb;
};

// Reads one recipe. `file` names it in errors and gives the clip name. Throws
// engine::JsonReadError naming the file, the key path and the problem
// ("sounds/win.json: voices[2].attack: expected a number, found a string"); unknown keys are
// errors too, so a misspelt field never goes quietly unused.
SoundRecipe ParseSoundRecipe(std::string_view text, const std::string& file);

// The frequency of a note name: "A4" = 440 Hz, "C#5", "Eb3". Nothing when it is no note name.
std::optional<double> NoteFrequency(std::string_view name);

}  // namespace platform::audio
