// The synthesiser's parts, judged by what they do to sound: limits, envelopes without clicks,
// filters that pass and stop the right frequencies, effects that ring and die away, and loops
// whose end runs on into their start.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SoundAnalysis.h"
#include "platform/audio/RenderSound.h"
#include "platform/audio/Synth.h"

using namespace platform::audio;
using testing_support::Peak;
using testing_support::Rms;

namespace {

std::vector<float> SineWave(double hz, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kSampleRate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / kSampleRate));
  }
  return out;
}

// RMS of a sine after the filter, relative to before, once the filter has settled.
double Passed(FilterType type, double cutoff, double hz) {
  std::vector<float> in = SineWave(hz, 0.5);
  Filter filter(type, 0.7);
  std::vector<float> out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = filter.Process(in[i], cutoff);
  return Rms(out, in.size() / 2, in.size()) / Rms(in, in.size() / 2, in.size());
}

TEST(SynthTest, SoftLimitLeavesQuietSamplesAndNeverReachesFullScale) {
  EXPECT_EQ(SoftLimit(0.5f, 0.8f), 0.5f);
  EXPECT_EQ(SoftLimit(-0.79f, 0.8f), -0.79f);
  float previous = 0.8f;
  for (float in : {0.81f, 0.9f, 1.0f, 1.5f, 4.0f, 100.0f, 1e30f}) {
    float out = SoftLimit(in, 0.8f);
    EXPECT_LT(out, 0.99f) << in;
    EXPECT_GE(out, previous) << in;  // louder in, never quieter out
    EXPECT_EQ(SoftLimit(-in, 0.8f), -out) << in;
    previous = out;
  }
}

TEST(SynthTest, EnvelopeRisesFallsAndEndsAtRestWithoutASteps) {
  Envelope e{0.01, 0.2, 0.3, 0.25, 0.1};
  EXPECT_EQ(e.At(-0.001), 0.0);
  EXPECT_NEAR(e.At(0.0), 0.0, 1e-9);
  EXPECT_NEAR(e.At(0.01), 1.0, 1e-6);
  EXPECT_GT(e.At(0.05), e.At(0.2));
  EXPECT_GT(e.At(0.24), 0.3);
  EXPECT_EQ(e.At(e.Length()), 0.0);
  // No click anywhere: from one sample to the next the level moves by far less than a step.
  double largest = 0.0;
  for (int i = 1; i < static_cast<int>(e.Length() * kSampleRate) + 2; ++i) {
    largest = std::max(
        largest, std::fabs(e.At(double(i) / kSampleRate) - e.At(double(i - 1) / kSampleRate)));
  }
  EXPECT_LT(largest, 0.01);
}

TEST(SynthTest, FiltersPassTheirBandAndStopTheRest) {
  EXPECT_GT(Passed(FilterType::Lowpass, 500, 100), 0.9);
  EXPECT_LT(Passed(FilterType::Lowpass, 500, 5000), 0.05);
  EXPECT_GT(Passed(FilterType::Highpass, 2000, 8000), 0.9);
  EXPECT_LT(Passed(FilterType::Highpass, 2000, 200), 0.05);
  EXPECT_NEAR(Passed(FilterType::Bandpass, 1000, 1000), 1.0, 0.05);
  EXPECT_LT(Passed(FilterType::Bandpass, 1000, 100), 0.2);
  EXPECT_LT(Passed(FilterType::Bandpass, 1000, 10000), 0.2);
}

TEST(SynthTest, EchoRepeatsAtItsDelayEachTimeQuieter) {
  std::vector<float> impulse(kSampleRate, 0.0f);
  impulse[0] = 1.0f;
  ApplyEcho(impulse, 0.1, 0.5, 0.4);
  const std::size_t delay = kSampleRate / 10;
  EXPECT_FLOAT_EQ(impulse[0], 1.0f);
  EXPECT_FLOAT_EQ(impulse[delay], 0.4f);
  EXPECT_FLOAT_EQ(impulse[2 * delay], 0.2f);
  EXPECT_FLOAT_EQ(impulse[2 * delay + 1], 0.0f);
}

TEST(SynthTest, ReverbRingsOnAndDiesAway) {
  std::vector<float> impulse(4 * kSampleRate, 0.0f);
  impulse[0] = 1.0f;
  ApplyReverb(impulse, 1.0, 0.2, 1.0);  // the largest, brightest room: the longest tail
  double early = Rms(impulse, kSampleRate / 20, kSampleRate / 4);
  double late = Rms(impulse, 3 * kSampleRate, 4 * kSampleRate);
  EXPECT_GT(early, 1e-3);
  EXPECT_LT(late, early / 30.0);
  EXPECT_LT(Peak(impulse), 1.01f);
}

TEST(SynthTest, UpsamplingKeepsWhatIsBelowAQuarterOfTheOldRate) {
  // A 3 kHz tone at half rate, a whole number of cycles long, as a loop: doubled, it is the same
  // tone at the full rate, right across the seam.
  const int half = kSampleRate / 2;
  std::vector<float> low(half);
  for (int i = 0; i < half; ++i)
    low[i] = static_cast<float>(std::sin(2.0 * M_PI * 3000.0 * i / half));
  std::vector<float> doubled = UpsampleTwice(low, true);
  ASSERT_EQ(doubled.size(), static_cast<std::size_t>(kSampleRate));
  std::vector<float> full = SineWave(3000.0, 1.0);
  double error = 0.0;
  for (std::size_t i = 0; i < full.size(); ++i)
    error = std::max(error, double(std::fabs(doubled[i] - full[i])));
  EXPECT_LT(error, 0.01);
}

TEST(SynthTest, ALoopWrapsWhatRingsPastItsEndOntoItsStart) {
  SoundRecipe recipe;
  recipe.loop = true;
  recipe.length = 1.0;
  VoiceRecipe note;
  note.start = 0.8;
  note.freq = 330.0;
  note.envelope = {0.01, 1.0, 0.5, 0.4, 0.1};  // sounds from 0.8 s to 1.3 s
  recipe.voices = {note};
  std::vector<float> loop = RenderSound(recipe);

  ASSERT_EQ(loop.size(), static_cast<std::size_t>(kSampleRate));
  EXPECT_GT(Rms(loop, 0, kSampleRate / 10), 0.1);  // the note goes on at the start
  EXPECT_LT(Rms(loop, kSampleRate / 2, kSampleRate * 7 / 10), 1e-6);
  float seam = std::fabs(loop.front() - loop.back());
  EXPECT_LE(seam, testing_support::StepQuantile(loop, 0.999));
}

TEST(SynthTest, AClipCutShortByItsLengthStillEndsAtRestAndLoudOnesStayBelowFullScale) {
  SoundRecipe recipe;
  recipe.length = 0.2;
  recipe.gain = 4.0;
  VoiceRecipe drone;
  drone.wave = Wave::Square;
  drone.freq = 220.0;
  drone.gain = 1.0;
  drone.envelope = {0.001, 1.0, 1.0, 1.0, 0.1};
  recipe.voices = {drone, drone};
  std::vector<float> clip = RenderSound(recipe);

  ASSERT_EQ(clip.size(), static_cast<std::size_t>(0.2 * kSampleRate));
  EXPECT_LT(Peak(clip), 0.99f);
  EXPECT_GT(Peak(clip), 0.9f);
  EXPECT_EQ(clip.back(), 0.0f);
}

}  // namespace
