// Reading sound recipes: what a well-formed recipe turns into, and the message a bad one gives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/storage/Json.h"
#include "platform/audio/SoundRecipe.h"

using namespace platform::audio;

namespace {

// At 120 beats per minute a beat lasts 0.5 s, so the chord at beat 2 starts at 1.0 s and its half
// beat holds for 0.25 s. Its fourth value, 0.5, scales the instrument's gain of 0.4 to 0.2. The
// tempo stands after the tracks in the text, so reading must not depend on the order of the keys.
TEST(SoundRecipeTest, TracksBecomeOneVoicePerNoteAtTheTempo) {
  SoundRecipe recipe = ParseSoundRecipe(R"({
    "tracks": [{"instrument": {"wave": "triangle", "gain": 0.4, "release": 0.1},
                "notes": [[0, "A4", 1], [2, "C#5 E5", 0.5, 0.5]]}],
    "tempo": 120
  })",
                                        "sounds/chord.json");
  // The name is taken from the path, without folder or extension.
  EXPECT_EQ(recipe.name, "chord");
  // One voice for A4 and one for each of the two notes in the chord.
  ASSERT_EQ(recipe.voices.size(), 3u);
  EXPECT_DOUBLE_EQ(recipe.voices[0].start, 0.0);
  EXPECT_DOUBLE_EQ(recipe.voices[0].freq, 440.0);
  EXPECT_DOUBLE_EQ(recipe.voices[0].envelope.hold, 0.5);
  EXPECT_DOUBLE_EQ(recipe.voices[0].gain, 0.4);
  EXPECT_EQ(recipe.voices[0].wave, Wave::Triangle);
  // Both notes of the chord share start, length and gain, and differ in pitch alone.
  for (int i : {1, 2}) {
    EXPECT_DOUBLE_EQ(recipe.voices[i].start, 1.0);
    EXPECT_DOUBLE_EQ(recipe.voices[i].envelope.hold, 0.25);
    EXPECT_DOUBLE_EQ(recipe.voices[i].gain, 0.2);
    EXPECT_DOUBLE_EQ(recipe.voices[i].envelope.release, 0.1);
  }
  // E5 lies seven semitones above A4: 440 * 2^(7/12) is about 659.255, an irrational number, hence
  // the tolerance.
  EXPECT_NEAR(recipe.voices[2].freq, 659.255, 0.01);
}

// One faulty recipe and the complete message it must produce; the name also becomes the suffix of
// the test's name.
struct BadRecipe {
  const char* name;
  const char* text;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadRecipe. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadRecipe& c, std::ostream* os) { *os << c.name; }

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, NamesTheFileTheKeyAndTheProblem) {
  try {
    ParseSoundRecipe(GetParam().text, "sounds/bad.json");
    // Reached only if nothing was thrown. An exception of another type passes the handler below
    // and is reported by GoogleTest as a failure.
    FAIL() << "the recipe was accepted";
  } catch (const engine::JsonReadError& error) {
    // Compares the whole text, so a change to the parser's wording has to be made in the table
    // below too.
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// Indices in the messages count from 0: notes[1][1] is the second field of the second note. The
// two length cases add up start, hold and release: 50 + 20 + 1 gives the 71 s of the voice, while
// the note at 60 beats per minute ends at 70 s plus 0.05 s that its text does not set. The names
// returned by the lambda must be unique and free of spaces and punctuation, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BadRecipeTest,
    ::testing::Values(
        BadRecipe{"NumberGivenAsText", R"({"voices": [{"attack": "fast"}]})",
                  "sounds/bad.json: voices[0].attack: expected a number, found a string"},
        BadRecipe{"MisspeltKey", R"({"voices": [{"freq": 440}, {"sustian": 0.5}]})",
                  "sounds/bad.json: voices[1].sustian: unknown key"},
        BadRecipe{"OutOfRange", R"({"voices": [{"sustain": 1.5}]})",
                  "sounds/bad.json: voices[0].sustain: expected a number from 0 to 1, found 1.5"},
        BadRecipe{"UnknownWave", R"({"voices": [{"wave": "piano"}]})",
                  "sounds/bad.json: voices[0].wave: expected one of sine, triangle, square, saw, "
                  "noise, found \"piano\""},
        BadRecipe{"BadNoteInATrack",
                  R"({"tempo": 90, "tracks": [{"notes": [[0, "A4", 1], [1, "A4 H2", 1]]}]})",
                  "sounds/bad.json: tracks[0].notes[1][1]: \"H2\" is not a note name such as "
                  "\"A4\" or \"C#5\""},
        BadRecipe{"TrackWithoutTempo", R"({"tracks": [{"notes": [[0, "A4", 1]]}]})",
                  "sounds/bad.json: tracks[0]: a track needs the recipe's \"tempo\" (beats per "
                  "minute)"},
        BadRecipe{"InstrumentWithATimingKey",
                  R"({"tempo": 90, "tracks": [{"instrument": {"start": 1}, "notes": []}]})",
                  "sounds/bad.json: tracks[0].instrument.start: unknown key"},
        BadRecipe{"ShortPartial", R"({"voices": [{"partials": [[1, 1], [2]]}]})",
                  "sounds/bad.json: voices[0].partials[1]: expected [ratio, amplitude] or [ratio, "
                  "amplitude, decay], found [2]"},
        BadRecipe{"LoopWithoutLength", R"({"loop": true, "voices": [{}]})",
                  "sounds/bad.json: length: a looping recipe needs its length in seconds"},
        BadRecipe{"NothingToPlay", R"({"gain": 0.5})",
                  "sounds/bad.json: a recipe needs \"voices\" or \"tracks\" with notes"},
        BadRecipe{"EffectWithAWrongKey", R"({"voices": [{}], "reverb": {"room": 1}})",
                  "sounds/bad.json: reverb.room: unknown key"},
        BadRecipe{"NoteBeyondAMinute", R"({"tempo": 60, "tracks": [{"notes": [[50, "A4", 20]]}]})",
                  "sounds/bad.json: tracks[0].notes[0]: sounds until 70.05 s; a clip may last at "
                  "most 60 s"},
        BadRecipe{"VoiceBeyondAMinute",
                  R"({"voices": [{"freq": 440}, {"start": 50, "hold": 20, "release": 1}]})",
                  "sounds/bad.json: voices[1]: sounds until 71 s; a clip may last at most 60 s"},
        BadRecipe{"NotAnObject", R"([1, 2])",
                  "sounds/bad.json: expected an object, found an array"}),
    [](const ::testing::TestParamInfo<BadRecipe>& info) { return std::string(info.param.name); });

// The array and object are left open. Only the file is checked, which leaves the wording of the
// syntax error free to change.
TEST(SoundRecipeTest, TextThatIsNotJsonNamesTheFile) {
  try {
    ParseSoundRecipe("{\"voices\": [", "sounds/cut.json");
    FAIL() << "the recipe was accepted";
  } catch (const engine::JsonReadError& error) {
    EXPECT_EQ(error.file(), "sounds/cut.json");
  }
}

struct NoteCase {
  const char* name;
  double hz;  // 0: not a note
};

// Each semitone from A4 multiplies the frequency by 2^(1/12): C4 is nine below, 440 * 2^(-9/12) =
// 261.6256. The rejected names cover an unknown letter, a missing octave, a two-digit octave,
// lower case, a double sharp and empty text.
TEST(SoundRecipeTest, NoteNamesGiveEqualTemperedFrequencies) {
  const NoteCase cases[] = {{"A4", 440.0},     {"A3", 220.0},   {"C4", 261.6256}, {"C#5", 554.3653},
                            {"Eb3", 155.5635}, {"B0", 30.8677}, {"H4", 0},        {"A", 0},
                            {"A10", 0},        {"a4", 0},       {"C##4", 0},      {"", 0}};
  for (const auto& c : cases) {
    auto hz = NoteFrequency(c.name);
    // Exact comparison works here because the 0 is a literal from the table, not a computed value.
    if (c.hz == 0) {
      EXPECT_FALSE(hz) << c.name;
    } else {
      // Has to be an ASSERT, as the next line dereferences the result; a failure here ends the
      // test and leaves the later cases unchecked.
      ASSERT_TRUE(hz) << c.name;
      EXPECT_NEAR(*hz, c.hz, 1e-3) << c.name;
    }
  }
}

}  // namespace
