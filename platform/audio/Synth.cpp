/*
 * Turns phases and times into wave values and envelope levels, and runs signals through a filter,
 * echo, reverb, limiter and upsampler. Noise, Filter, Echo and Reverb carry state from one sample
 * to the next, so a signal needs its own object and must be fed to it in time order. The
 * oscillators, the envelope, the limiter and the upsampler depend on their arguments alone, so
 * their results can be asked for in any order.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The polynomial band-limited step: subtracted around each discontinuity of a naive wave.
double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    // Just after the step the correction runs from -1 up to 0, and just before it from 0 up to 1.
    // A saw at phase 0 thus gives -1 - (-1) = 0, and just before the wrap 1 - 1 = 0, so both sides
    // meet.
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One cycle of a sine, read with linear interpolation: within 3e-7 of std::sin, several times
// cheaper, and sines are most of what the recipes play.
constexpr int kSineTable = 4096;
const std::array<float, kSineTable + 1>& SineTable() {
  // Built once, on the first call. The extra last entry lets Sine() read table[i + 1] at i = 4095.
  static const auto table = [] {
    std::array<float, kSineTable + 1> t{};
    for (int i = 0; i <= kSineTable; ++i)
      t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineTable));
    return t;
  }();
  return table;
}

float Sine(double phase) {
  const auto& table = SineTable();
  double at = phase * kSineTable;
  int i = static_cast<int>(at);
  // A phase outside [0, 1) would index past the table, so it takes the slower exact sine.
  if (i < 0 || i >= kSineTable) return static_cast<float>(std::sin(kTwoPi * phase));
  auto frac = static_cast<float>(at - i);
  return table[i] + (table[i + 1] - table[i]) * frac;
}

}  // namespace

float Oscillate(Wave wave, double phase, double phaseStep) {
  switch (wave) {
    case Wave::Sine:
      return Sine(phase);
    case Wave::Triangle:
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Wave::Square: {
      double value = phase < 0.5 ? 1.0 : -1.0;
      value += PolyBlep(phase, phaseStep);
      // The falling step sits at phase 0.5; shifting by half a cycle moves it to 0, where PolyBlep
      // expects it. At phase 0.5 the result is -1 - (-1) = 0.
      value -= PolyBlep(std::fmod(phase + 0.5, 1.0), phaseStep);
      return static_cast<float>(value);
    }
    case Wave::Saw:
      return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, phaseStep));
    case Wave::Noise:
      break;
  }
  return 0.0f;  // noise has no phase; the renderer draws it from a Noise generator
}

// The state must not be 0, which the shifts would map to 0 for good; the constructor replaces a
// zero seed by 1.
float Noise::Next() {
  // xorshift32: cheap, and good enough for audio.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

double Envelope::At(double t) const {
  if (t < 0.0 || t >= Length()) return 0.0;
  // The level while held. After `decay` seconds exp(-3) leaves about 5% of the fall: with sustain
  // 0.2 the level is then 0.2 + 0.8 * 0.05 = 0.24. A zero attack skips the division, and a zero
  // decay drops straight to `sustain`.
  auto held = [this](double at) {
    if (at < attack) return at / attack;
    double fall = decay > 0.0 ? std::exp(-3.0 * (at - attack) / decay) : 0.0;
    return sustain + (1.0 - sustain) * fall;
  };
  if (t < hold) return held(t);
  // The release falls from wherever the hold left off to exactly 0, along a smooth curve so the
  // end of a note does not tick.
  double level = held(hold);
  double s = release > 0.0 ? (t - hold) / release : 1.0;
  double fade = 0.5 + 0.5 * std::cos(3.141592653589793 * std::min(s, 1.0));
  return level * fade;
}

float Filter::Process(float in, double cutoffHz) {
  if (type_ == FilterType::None) return in;
  // tan() is costly, so the coefficients are recomputed only when the requested cutoff changes.
  // The clamp keeps fc below half the rate, where tan() would blow up.
  if (cutoffHz != cutoff_) {
    cutoff_ = cutoffHz;
    double fc = std::clamp(cutoffHz, 10.0, rate_ * 0.45);
    g_ = std::tan(3.141592653589793 * fc / rate_);
    h_ = 1.0 / (1.0 + damping_ * g_ + g_ * g_);
  }
  const double g = g_;
  const double k = damping_;
  // Solves hp + k * bp + lp = in for the current sample directly, with h_ as the divisor's
  // inverse, so the feedback needs no one-sample delay. The two states must be updated after all
  // three outputs are known.
  double hp = (in - (k + g) * s1_ - s2_) * h_;
  double bp = g * hp + s1_;
  double lp = g * bp + s2_;
  s1_ = g * hp + bp;
  s2_ = g * bp + lp;
  switch (type_) {
    case FilterType::Lowpass:
      return static_cast<float>(lp);
    case FilterType::Highpass:
      return static_cast<float>(hp);
    case FilterType::Bandpass:
      return static_cast<float>(bp * k);  // unity gain at the centre
    case FilterType::None:
      break;
  }
  return in;
}

Echo::Echo(double delaySeconds, double feedback, double mix, int rate)
    : line_(static_cast<std::size_t>(std::max(1.0, delaySeconds * rate))),
      feedback_(static_cast<float>(feedback)),
      mix_(static_cast<float>(mix)) {}

void Echo::Process(float* samples, std::size_t count) {
  for (float* sample = samples; sample != samples + count; ++sample) {
    // Read comes before Write, which overwrites that slot and moves on. The line gets the dry
    // sample plus feedback, not the mixed output: with feedback 0.3 and mix 0.3 the repeats come
    // out at 0.3, 0.09 and 0.027.
    float delayed = line_.Read();
    line_.Write(*sample + delayed * feedback_);
    *sample += delayed * mix_;
  }
}

void ApplyEcho(std::vector<float>& samples, double delaySeconds, double feedback, double mix,
               int rate) {
  // Starts from an empty line and keeps the vector's length, so the caller must leave room at the
  // end for the tail to be heard.
  Echo(delaySeconds, feedback, mix, rate).Process(samples.data(), samples.size());
}

Reverb::Reverb(double size, double damping, double mix, int rate)
    : feedback_(static_cast<float>(0.7 + 0.25 * size)),
      damp_(static_cast<float>(std::clamp(damping, 0.0, 0.95))),
      mix_(static_cast<float>(mix)) {
  // Comb and all-pass lengths (samples at 44.1 kHz) with no common factors, so their echoes do
  // not pile up into a ringing tone.
  constexpr std::array<int, 4> kCombs = {1116, 1188, 1277, 1356};
  constexpr std::array<int, 2> kAllPasses = {556, 441};
  // Lengths follow the rate, so the room lasts equally long at any rate. Size 0.5 at 44.1 kHz
  // gives scale 0.9, and the first comb holds 1004 samples.
  const double scale = (0.6 + 0.6 * size) * rate / kSampleRate;
  for (int length : kCombs) combs_.emplace_back(static_cast<std::size_t>(length * scale));
  lows_.assign(kCombs.size(), 0.0f);
  for (int length : kAllPasses) allPasses_.emplace_back(static_cast<std::size_t>(length * scale));
}

void Reverb::Process(float* samples, std::size_t count) {
  for (float* sample = samples; sample != samples + count; ++sample) {
    float in = *sample * 0.25f;
    float wet = 0.0f;
    for (std::size_t c = 0; c < combs_.size(); ++c) {
      float out = combs_[c].Read();
      // A one-pole lowpass inside each comb's loop: highs lose more on every pass, so the tail
      // darkens as it fades.
      lows_[c] = out * (1.0f - damp_) + lows_[c] * damp_;
      combs_[c].Write(in + lows_[c] * feedback_);
      wet += out;
    }
    for (auto& pass : allPasses_) {
      float delayed = pass.Read();
      pass.Write(wet + delayed * 0.5f);
      wet = delayed - wet * 0.5f;
    }
    *sample += wet * mix_;
  }
}

void ApplyReverb(std::vector<float>& samples, double size, double damping, double mix, int rate) {
  Reverb(size, damping, mix, rate).Process(samples.data(), samples.size());
}

// Each call reads only `samples` and writes only its own pairs in `out`, so a clip can be done in
// separate ranges: [10, 12) fills out[20] to out[23].
void UpsampleTwice(const std::vector<float>& samples, bool circular, std::size_t from,
                   std::size_t to, std::vector<float>& out) {
  // Half-band taps: sinc at the half-sample offsets under a Blackman window, summing to 1.
  constexpr int kTaps = 8;
  static const auto taps = [] {
    std::array<double, kTaps> h{};
    double sum = 0.0;
    for (int k = 0; k < kTaps; ++k) {
      double x = k + 0.5;
      double window = 0.42 + 0.5 * std::cos(3.141592653589793 * x / kTaps) +
                      0.08 * std::cos(2.0 * 3.141592653589793 * x / kTaps);
      h[k] = std::sin(3.141592653589793 * x) / (3.141592653589793 * x) * window;
      // Each tap weighs two samples, one on either side of the midpoint, hence the 2. Dividing by
      // the sum keeps a constant signal at its level.
      sum += 2.0 * h[k];
    }
    for (double& v : h) v /= sum;
    return h;
  }();
  const auto n = static_cast<std::ptrdiff_t>(samples.size());
  auto at = [&](std::ptrdiff_t i) -> double {
    // The second % wraps negative indices: with n = 100, -3 becomes 97.
    if (circular) return samples[static_cast<std::size_t>(((i % n) + n) % n)];
    return i < 0 || i >= n ? 0.0 : samples[static_cast<std::size_t>(i)];
  };
  const auto end = std::min(static_cast<std::ptrdiff_t>(to), n);
  for (auto i = static_cast<std::ptrdiff_t>(from); i < end; ++i) {
    double between = 0.0;
    for (int k = 0; k < kTaps; ++k) between += taps[k] * (at(i - k) + at(i + 1 + k));
    out[static_cast<std::size_t>(2 * i)] = samples[static_cast<std::size_t>(i)];
    out[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(between);
  }
}

std::vector<float> UpsampleTwice(const std::vector<float>& samples, bool circular) {
  std::vector<float> out(samples.size() * 2);
  UpsampleTwice(samples, circular, 0, samples.size(), out);
  return out;
}

float SoftLimit(float sample, float threshold) {
  float magnitude = std::fabs(sample);
  if (magnitude <= threshold) return sample;
  // The ceiling stays a little under full scale even for a huge input (tanh reaches 1 in floats).
  constexpr float kCeiling = 0.98f;
  // Leaves at least 0.098 of room, so the division below cannot meet zero. With threshold 0.8, a
  // sample of 1.0 becomes 0.8 + 0.18 * tanh(0.2 / 0.18), about 0.945.
  threshold = std::min(threshold, kCeiling * 0.9f);
  float room = kCeiling - threshold;
  float bent = threshold + room * std::tanh((magnitude - threshold) / room);
  return std::copysign(bent, sample);
}

}  // namespace platform::audio
