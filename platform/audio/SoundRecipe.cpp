/*
 * Parses the JSON text of one recipe into a SoundRecipe, refusing unknown keys, wrong types and
 * numbers out of range. Each object is read through a table of keys whose readers write straight
 * into the recipe or voice being filled. The notes of a track are turned into ordinary voices, one
 * per note name, so the renderer only ever sees a list of voices. Helpers report trouble by
 * throwing a Problem without a place; the shared ReadContext holds the path of the value being
 * read, and ParseSoundRecipe joins the two with the file name.
 */
#include "platform/audio/SoundRecipe.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>

#include "engine/storage/Json.h"
#include "engine/storage/NumberText.h"

namespace platform::audio {
namespace {

using engine::Json;
using engine::json_detail::Expected;
using engine::json_detail::PathScope;
using engine::json_detail::Problem;
using engine::json_detail::ReadContext;

// Walks the keys of one object, handing each to the reader registered for it; a key nobody reads
// is an error.
class Keys {
 public:
  using ReadFn = std::function<void(const Json&)>;
  // Returns the table itself so that calls can be chained. Readers usually capture locals by
  // reference, so a table must be read while those locals still live.
  Keys& On(const char* key, ReadFn read) {
    readers_.emplace(key, std::move(read));
    return *this;
  }
  // Goes by the keys present in the document: one that is absent calls no reader and its field
  // keeps its default. Readers run in the order the object is walked, so none may count on another
  // having run before it.
  void Read(const Json& object, ReadContext& context) const {
    if (!object.is_object()) Expected("an object", object);
    for (auto it = object.begin(); it != object.end(); ++it) {
      // Opened before the lookup so that the error for an unknown key names that key too.
      PathScope scope(context, it.key());
      auto reader = readers_.find(it.key());
      if (reader == readers_.end()) throw Problem{"unknown key"};
      reader->second(it.value());
    }
  }

 private:
  std::map<std::string, ReadFn> readers_;
};

double Number(const Json& value, double min, double max) {
  double number = engine::json_detail::ReadNumber(value);
  // Written as a negated range test so that NaN, which fails every comparison, is refused as well.
  // Both ends are allowed.
  if (!(number >= min && number <= max)) {
    throw Problem{"expected a number from " + engine::FormatG(min) + " to " + engine::FormatG(max) +
                  ", found " + value.dump()};
  }
  return number;
}

bool Boolean(const Json& value) {
  if (!value.is_boolean()) Expected("a boolean", value);
  return value.get<bool>();
}

std::string Text(const Json& value) {
  if (!value.is_string()) Expected("a string", value);
  return value.get<std::string>();
}

// A frequency in Hz, or a note name.
double Frequency(const Json& value) {
  // Note names need no range check: the lowest that NoteFrequency accepts, "Cb0", is about 15.4 Hz
  // and the highest, "B#8", about 8372 Hz, both inside the range for plain numbers.
  if (value.is_string()) {
    auto hz = NoteFrequency(value.get<std::string>());
    if (!hz) throw Problem{"expected a note name such as \"A4\" or \"C#5\", found " + value.dump()};
    return *hz;
  }
  return Number(value, 1.0, 20000.0);
}

template <class E>
E Choice(const Json& value, std::initializer_list<std::pair<const char*, E>> choices) {
  std::string name = Text(value);
  std::string all;
  // The list of names for the error is built while searching, so it is complete exactly when
  // nothing has matched.
  for (auto& [text, choice] : choices) {
    if (name == text) return choice;
    all += all.empty() ? "" : ", ";
    all += text;
  }
  throw Problem{"expected one of " + all + ", found " + value.dump()};
}

constexpr double kMaxSeconds = 60.0;

// Every clip is rendered at start and kept in memory: a minute is far more than any needs.
void CheckEnd(const VoiceRecipe& voice) {
  // Number() bounds each time on its own, but they add up: a start of 50 s and a hold of 20 s both
  // pass there and are caught only here.
  if (voice.End() <= kMaxSeconds) return;
  throw Problem{"sounds until " + engine::FormatG(voice.End()) + " s; a clip may last at most " +
                engine::FormatG(kMaxSeconds) + " s"};
}

VoiceRecipe::Partial ReadPartial(const Json& value) {
  if (!value.is_array() || value.size() < 2 || value.size() > 3) {
    throw Problem{"expected [ratio, amplitude] or [ratio, amplitude, decay], found " +
                  value.dump()};
  }
  VoiceRecipe::Partial partial;
  partial.ratio = Number(value[0], 0.01, 64.0);
  partial.amplitude = Number(value[1], 0.0, 4.0);
  // Without a third element the partial keeps its default decay. In the renderer a decay of 0
  // holds the level, and any other lets it fall to e^-3, about 5 %, in that many seconds.
  if (value.size() == 3) partial.decay = Number(value[2], 0.0, kMaxSeconds);
  return partial;
}

// The keys of a voice; `withTiming` is false for a track's instrument, whose start, pitch and hold
// come from its notes.
Keys VoiceKeys(VoiceRecipe& v, ReadContext& context, bool withTiming) {
  // The readers refer to `v` and `context`, so the returned table must not outlive either; both
  // callers read with it at once.
  Keys keys;
  keys.On("wave",
          [&](const Json& j) {
            v.wave = Choice<Wave>(j, {{"sine", Wave::Sine},
                                      {"triangle", Wave::Triangle},
                                      {"square", Wave::Square},
                                      {"saw", Wave::Saw},
                                      {"noise", Wave::Noise}});
          })
      .On("partials",
          [&](const Json& j) {
            if (!j.is_array()) Expected("an array", j);
            // An empty list is accepted: the renderer then plays a single partial of ratio 1 and
            // amplitude 1.
            v.partials.clear();
            for (std::size_t i = 0; i < j.size(); ++i) {
              PathScope scope(context, i);
              v.partials.push_back(ReadPartial(j[i]));
            }
          })
      .On("attack", [&](const Json& j) { v.envelope.attack = Number(j, 0.0, kMaxSeconds); })
      .On("decay", [&](const Json& j) { v.envelope.decay = Number(j, 0.0, kMaxSeconds); })
      .On("sustain", [&](const Json& j) { v.envelope.sustain = Number(j, 0.0, 1.0); })
      .On("release", [&](const Json& j) { v.envelope.release = Number(j, 0.0, kMaxSeconds); })
      .On("gain", [&](const Json& j) { v.gain = Number(j, 0.0, 4.0); })
      .On("filter",
          [&](const Json& j) {
            v.filter = Choice<FilterType>(j, {{"none", FilterType::None},
                                              {"lowpass", FilterType::Lowpass},
                                              {"highpass", FilterType::Highpass},
                                              {"bandpass", FilterType::Bandpass}});
          })
      .On("cutoff", [&](const Json& j) { v.cutoff = Number(j, 10.0, 20000.0); })
      .On("cutoffEnd", [&](const Json& j) { v.cutoffEnd = Number(j, 10.0, 20000.0); })
      .On("resonance", [&](const Json& j) { v.resonance = Number(j, 0.5, 20.0); });
  // Left unregistered for an instrument, these keys are refused there as unknown rather than
  // silently overwritten by the notes.
  if (withTiming) {
    keys.On("start", [&](const Json& j) { v.start = Number(j, 0.0, kMaxSeconds); })
        .On("freq", [&](const Json& j) { v.freq = Frequency(j); })
        .On("freqEnd", [&](const Json& j) { v.freqEnd = Frequency(j); })
        .On("hold", [&](const Json& j) { v.envelope.hold = Number(j, 0.0, kMaxSeconds); });
  }
  return keys;
}

// One note of a track: [beat, "D4 A4", beats] or [beat, "D4 A4", beats, velocity]; each name in
// the text is one voice.
void ReadNote(const Json& note, const VoiceRecipe& instrument, double secondsPerBeat,
              ReadContext& context, std::vector<VoiceRecipe>& out) {
  if (!note.is_array() || note.size() < 3 || note.size() > 4) {
    throw Problem{"expected [beat, notes, beats] or [beat, notes, beats, velocity], found " +
                  note.dump()};
  }
  // Beats are bounded loosely here; the limit that counts is in seconds and is checked by CheckEnd
  // once the tempo has been applied.
  double beat = Number(note[0], 0.0, 1000.0);
  double beats = Number(note[2], 0.0, 1000.0);
  double velocity = note.size() == 4 ? Number(note[3], 0.0, 1.0) : 1.0;
  const std::string names = Text(note[1]);
  bool any = false;
  for (std::size_t at = 0; at < names.size();) {
    // The next word: names are separated by any amount of white space.
    if (std::isspace(static_cast<unsigned char>(names[at]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < names.size() && !std::isspace(static_cast<unsigned char>(names[end]))) ++end;
    const std::string name = names.substr(at, end - at);
    at = end;
    auto hz = NoteFrequency(name);
    if (!hz) {
      // The names are element 1 of the note's array, so the error points at that element instead
      // of the whole note.
      PathScope scope(context, 1);
      throw Problem{"\"" + name + "\" is not a note name such as \"A4\" or \"C#5\""};
    }
    // Each name gets its own copy of the instrument. At tempo 120 a beat is 0.5 s, so [4, "D4 A4",
    // 2, 0.5] gives two voices that start at 2 s, hold for 1 s and have half the instrument's
    // gain.
    VoiceRecipe voice = instrument;
    voice.start = beat * secondsPerBeat;
    voice.freq = *hz;
    voice.envelope.hold = beats * secondsPerBeat;
    voice.gain = instrument.gain * velocity;
    CheckEnd(voice);
    out.push_back(voice);
    any = true;
  }
  // Reached with nothing added when the text is empty or only white space.
  if (!any) throw Problem{"expected at least one note name, found " + note[1].dump()};
}

void ReadTrack(const Json& track, double tempo, ReadContext& context,
               std::vector<VoiceRecipe>& out) {
  if (!track.is_object()) Expected("an object", track);
  VoiceRecipe instrument;
  const Json* notes = nullptr;
  Keys keys;
  keys.On("instrument",
          [&](const Json& j) { VoiceKeys(instrument, context, false).Read(j, context); })
      .On("notes", [&](const Json& j) {
        if (!j.is_array()) Expected("an array", j);
        // Only remembered here, and read after the whole object, so that "instrument" may come
        // after "notes". The pointer leads into the parsed document, which outlives this call.
        notes = &j;
      });
  keys.Read(track, context);
  if (!notes) throw Problem{"missing key \"notes\""};
  // 0 stands for no tempo given, since the key itself accepts nothing below 20. The check also
  // keeps the division below from dividing by zero.
  if (tempo <= 0.0) throw Problem{"a track needs the recipe's \"tempo\" (beats per minute)"};
  PathScope scope(context, "notes");
  for (std::size_t i = 0; i < notes->size(); ++i) {
    PathScope at(context, i);
    ReadNote((*notes)[i], instrument, 60.0 / tempo, context, out);
  }
}

std::string ClipName(const std::string& file) {
  std::size_t slash = file.find_last_of("/\\");
  std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  // The length test leaves a file called just ".json" with its full name instead of an empty one.
  if (base.size() > 5 && base.compare(base.size() - 5, 5, ".json") == 0)
    base.resize(base.size() - 5);
  return base;
}

SoundRecipe Read(const Json& root, const std::string& file, ReadContext& context) {
  SoundRecipe recipe;
  recipe.name = ClipName(file);
  double tempo = 0.0;
  const Json* tracks = nullptr;
  Keys keys;
  // Must be a string, but its text is not kept.
  keys.On("about", [](const Json& j) { Text(j); })
      .On("loop", [&](const Json& j) { recipe.loop = Boolean(j); })
      .On("halfRate", [&](const Json& j) { recipe.halfRate = Boolean(j); })
      .On("length", [&](const Json& j) { recipe.length = Number(j, 0.0, kMaxSeconds); })
      .On("gain", [&](const Json& j) { recipe.gain = Number(j, 0.0, 4.0); })
      .On("limit", [&](const Json& j) { recipe.limit = Number(j, 0.1, 0.9); })
      .On("tempo", [&](const Json& j) { tempo = Number(j, 20.0, 300.0); })
      .On("voices",
          [&](const Json& j) {
            if (!j.is_array()) Expected("an array", j);
            for (std::size_t i = 0; i < j.size(); ++i) {
              PathScope scope(context, i);
              VoiceRecipe voice;
              VoiceKeys(voice, context, true).Read(j[i], context);
              CheckEnd(voice);
              recipe.voices.push_back(voice);
            }
          })
      .On("tracks",
          [&](const Json& j) {
            if (!j.is_array()) Expected("an array", j);
            tracks = &j;
          })
      .On("echo",
          [&](const Json& j) {
            EchoRecipe echo;
            Keys()
                .On("delay", [&](const Json& v) { echo.delay = Number(v, 0.01, 2.0); })
                .On("feedback", [&](const Json& v) { echo.feedback = Number(v, 0.0, 0.9); })
                .On("mix", [&](const Json& v) { echo.mix = Number(v, 0.0, 1.0); })
                .Read(j, context);
            // The presence of the key is what turns the effect on: an empty object gives an echo
            // with the default settings. The reverb below works the same way.
            recipe.echo = echo;
          })
      .On("reverb", [&](const Json& j) {
        ReverbRecipe reverb;
        Keys()
            .On("size", [&](const Json& v) { reverb.size = Number(v, 0.0, 1.0); })
            .On("damping", [&](const Json& v) { reverb.damping = Number(v, 0.0, 0.95); })
            .On("mix", [&](const Json& v) { reverb.mix = Number(v, 0.0, 1.0); })
            .Read(j, context);
        recipe.reverb = reverb;
      });
  keys.Read(root, context);
  // Tracks are read after the whole object so that "tempo" may come after them.
  if (tracks) {
    PathScope scope(context, "tracks");
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      PathScope at(context, i);
      ReadTrack((*tracks)[i], tempo, context, recipe.voices);
    }
  }
  // Checked after the tracks, since they add to the same list; a track with an empty "notes" array
  // adds nothing and can still end up here.
  if (recipe.voices.empty()) throw Problem{"a recipe needs \"voices\" or \"tracks\" with notes"};

  // A one-shot without a length is measured by the renderer from its voices and effect tails. A
  // loop cannot be, as its length is the period at which it repeats, so an explicit 0 is refused
  // too.
  if (recipe.loop && recipe.length <= 0.0) {
    PathScope scope(context, "length");
    throw Problem{"a looping recipe needs its length in seconds"};
  }
  return recipe;
}

}  // namespace

SoundRecipe ParseSoundRecipe(std::string_view text, const std::string& file) {
  engine::JsonReadOptions options;
  options.file = file;
  // Parsed outside the `try`: errors in the JSON text itself go straight to the caller, and only a
  // Problem from reading the values is converted below.
  Json root = engine::ParseJsonText(text, options);
  ReadContext context{options, {}};
  try {
    return Read(root, file, context);
  } catch (const Problem& problem) {
    throw engine::JsonReadError(file, context.path, problem.text);
  }
}

std::optional<double> NoteFrequency(std::string_view name) {
  // Semitones from A in the same octave. Octaves begin at C, so C lies 9 below A and B lies 2
  // above. Only capital letters are notes.
  static const std::map<char, int> kSteps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                             {'G', -2}, {'A', 0},  {'B', 2}};
  if (name.size() < 2) return std::nullopt;
  auto step = kSteps.find(name[0]);
  if (step == kSteps.end()) return std::nullopt;
  int semitones = step->second;
  std::size_t at = 1;
  if (name[at] == '#') {
    ++semitones;
    ++at;
  } else if (name[at] == 'b') {
    --semitones;
    ++at;
  }
  // Exactly one digit must be left. The length is tested first, so for "C#", where `at` is already
  // past the end, the character is never read.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
  int octave = name[at] - '0';
  semitones += (octave - 4) * 12;
  // Equal temperament from A4 = 440 Hz: "C#5" is -9 + 1 + 12 = 4 semitones up, about 554.4 Hz.
  return 440.0 * std::pow(2.0, semitones / 12.0);
}

}  // namespace platform::audio
