#pragma once
// The synthesiser's building blocks: oscillators, noise, envelopes, filters, echo, reverb and a
// soft limiter. Plain arithmetic on mono float samples, at kSampleRate unless a part is given
// another rate; no OS, no audio device, so everything renders the same headless, natively and in
// the browser.

#include <cstdint>
#include <vector>

namespace platform::audio {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One cycle of a periodic wave at `phase` in [0, 1), between -1 and 1. Square and saw are
// band-limited by a polynomial correction at their steps (`phaseStep` is the phase advance per
// sample), so high notes do not alias into a harsh buzz.
float Oscillate(Wave wave, double phase, double phaseStep);

// White noise from a fixed seed: the same recipe renders the same samples everywhere.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
  float Next();

 private:
  std::uint32_t state_;
};

// Attack (linear rise to 1), decay (exponential fall towards `sustain`, `decay` being the time to
// fall most of the way), held for `hold` seconds from the start, then a release to exactly 0.
struct Envelope {
  double attack = 0.005;
  double decay = 0.2;
  double sustain = 0.0;
  double hold = 0.0;
  double release = 0.05;

  double Length() const { return hold + release; }
  // Level at `t` seconds after the start; 0 before the start and after Length().
  double At(double t) const;
};

enum class FilterType { None, Lowpass, Highpass, Bandpass };

// A state-variable filter in its zero-delay form: stable while its cutoff moves, which sweeps
// (a whoosh's rising band) depend on.
class Filter {
 public:
  Filter(FilterType type, double resonance, int rate = kSampleRate)
      : type_(type), damping_(1.0 / resonance), rate_(rate) {}
  float Process(float in, double cutoffHz);

 private:
  FilterType type_;
  double damping_;
  int rate_;
  double s1_ = 0.0, s2_ = 0.0;
  double cutoff_ = -1.0;  // the cutoff `g_` was computed for
  double g_ = 0.0;
  double h_ = 1.0;
};

// A delay line of fixed length; Read gives the sample written `length` samples ago.
class DelayLine {
 public:
  explicit DelayLine(std::size_t length) : buffer_(length > 0 ? length : 1, 0.0f) {}
  float Read() const { return buffer_[at_]; }
  void Write(float sample) {
    buffer_[at_] = sample;
    if (++at_ == buffer_.size()) at_ = 0;
  }

 private:
  std::vector<float> buffer_;
  std::size_t at_ = 0;
};

// A feedback delay mixed into the signal: `mix` of the delayed copies is added to the dry signal.
// Process() takes the signal a run at a time; consecutive runs give what one run of them all does.
class Echo {
 public:
  Echo(double delaySeconds, double feedback, double mix, int rate = kSampleRate);
  void Process(float* samples, std::size_t count);

 private:
  DelayLine line_;
  float feedback_;
  float mix_;
};
void ApplyEcho(std::vector<float>& samples, double delaySeconds, double feedback, double mix,
               int rate = kSampleRate);

// A small room: parallel damped combs into series all-passes (the classic design). `size` in
// [0, 1] scales the comb lengths and their feedback, `damping` in [0, 1] darkens the tail. Runs
// as Echo does.
class Reverb {
 public:
  Reverb(double size, double damping, double mix, int rate = kSampleRate);
  void Process(float* samples, std::size_t count);

 private:
  std::vector<DelayLine> combs_;
  std::vector<float> lows_;
  std::vector<DelayLine> allPasses_;
  float feedback_;
  float damp_;
  float mix_;
};
void ApplyReverb(std::vector<float>& samples, double size, double damping, double mix,
                 int rate = kSampleRate);

// Twice as many samples, the new ones in between interpolated by a windowed sinc, so what was
// below a quarter of the old rate comes through unchanged. `circular`: the samples are a loop,
// and the ones past the end are those of its start.
std::vector<float> UpsampleTwice(const std::vector<float>& samples, bool circular);
// The same for the input samples [from, to) only: out[2 i] and out[2 i + 1] for each of them, in
// `out` of twice the input's size.
void UpsampleTwice(const std::vector<float>& samples, bool circular, std::size_t from,
                   std::size_t to, std::vector<float>& out);

// Leaves samples below `threshold` alone and bends louder ones smoothly towards, never past, full
// scale (at most 0.98), so a recipe that adds up too loud rounds off instead of clipping.
float SoftLimit(float sample, float threshold);

}  // namespace platform::audio
