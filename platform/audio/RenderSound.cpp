#include "platform/audio/RenderSound.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {
namespace {

// Where a glide from `from` to `to` is after `t` of `over` seconds: exponential, as pitch and
// cutoff are heard.
double Glide(double from, double to, double t, double over) {
  if (from <= 0.0 || to <= 0.0 || over <= 0.0) return from;
  double s = std::clamp(t / over, 0.0, 1.0);
  return from * std::pow(to / from, s);
}

// Seconds of sound the effects add after the last voice has ended.
double EffectTail(const SoundRecipe& recipe) {
  double tail = 0.0;
  if (recipe.echo && recipe.echo->feedback > 0.0) {
    // Until the echoes have fallen by 60 dB, at most 3 s.
    double repeats = std::log(0.001) / std::log(recipe.echo->feedback);
    tail = std::max(tail, std::min(3.0, recipe.echo->delay * (repeats + 1.0)));
  } else if (recipe.echo) {
    tail = std::max(tail, recipe.echo->delay);
  }
  if (recipe.reverb) tail = std::max(tail, 0.4 + 1.6 * recipe.reverb->size);
  return tail;
}

// Envelope levels, glides and partial decays move slowly next to the waves themselves, so they
// are worked out once per block of this many samples and followed linearly in between; that
// keeps rendering every clip at start quick.
constexpr std::size_t kControlBlock = 16;

struct PartialState {
  double ratio;
  double level;  // amplitude now, falling by `fall` each sample when the partial decays
  double fall;
  double phase = 0.0;
  double step = 0.0;  // phase advance per sample in the current block
};

// Adds one voice into `out` starting at its start sample; past the end it wraps round when
// `wrap`, else it is cut off.
void MixVoice(const VoiceRecipe& voice, std::uint32_t seed, bool wrap, int rate,
              std::vector<float>& out) {
  const double glideTime =
      voice.envelope.hold > 0.0 ? voice.envelope.hold : voice.envelope.Length();
  const auto count = static_cast<std::size_t>(std::ceil(voice.envelope.Length() * rate));
  const auto first = static_cast<std::size_t>(std::llround(voice.start * rate));
  std::vector<PartialState> partials;
  for (const auto& p : voice.partials) {
    double fall = p.decay > 0.0 ? std::exp(-3.0 / (p.decay * rate)) : 1.0;
    partials.push_back({p.ratio, p.amplitude, fall});
  }
  if (partials.empty()) partials.push_back({1.0, 1.0, 1.0});
  Filter filter(voice.filter, voice.resonance, rate);
  Noise noise(seed);

  double level = voice.envelope.At(0.0) * voice.gain;
  for (std::size_t block = 0; block < count; block += kControlBlock) {
    const std::size_t end = std::min(count, block + kControlBlock);
    const double t = static_cast<double>(block) / rate;
    const double base = Glide(voice.freq, voice.freqEnd, t, glideTime);
    const double cutoff = Glide(voice.cutoff, voice.cutoffEnd, t, glideTime);
    const double next = voice.envelope.At(static_cast<double>(end) / rate) * voice.gain;
    const double slope = (next - level) / static_cast<double>(end - block);
    // Above the Nyquist frequency a partial would fold back down as a false tone: it is left out.
    for (auto& p : partials) p.step = base * p.ratio / rate;
    for (std::size_t i = block; i < end; ++i) {
      double raw = 0.0;
      if (voice.wave == Wave::Noise) {
        raw = noise.Next();
      } else {
        for (auto& p : partials) {
          if (p.step >= 0.5) continue;
          raw += p.level * Oscillate(voice.wave, p.phase, p.step);
          p.level *= p.fall;
          p.phase += p.step;
          if (p.phase >= 1.0) p.phase -= 1.0;
        }
      }
      double sample = filter.Process(static_cast<float>(raw), cutoff) * level;
      level += slope;
      std::size_t at = first + i;
      if (at >= out.size()) {
        if (!wrap) return;
        at %= out.size();
      }
      out[at] += static_cast<float>(sample);
    }
    level = next;
  }
}

void ApplyEffects(const SoundRecipe& recipe, int rate, std::vector<float>& samples) {
  if (recipe.echo) {
    ApplyEcho(samples, recipe.echo->delay, recipe.echo->feedback, recipe.echo->mix, rate);
  }
  if (recipe.reverb) {
    ApplyReverb(samples, recipe.reverb->size, recipe.reverb->damping, recipe.reverb->mix, rate);
  }
}

int RateOf(const SoundRecipe& recipe) { return recipe.halfRate ? kSampleRate / 2 : kSampleRate; }

double Seconds(const SoundRecipe& recipe) {
  double seconds = recipe.length;
  if (seconds <= 0.0) {
    for (const auto& voice : recipe.voices) seconds = std::max(seconds, voice.End());
    seconds += EffectTail(recipe);
  }
  return seconds;
}

// Samples at the rate the recipe is worked out at.
std::size_t WorkingLength(const SoundRecipe& recipe) {
  return std::max<std::size_t>(
      1, static_cast<std::size_t>(std::ceil(Seconds(recipe) * RateOf(recipe))));
}

}  // namespace

std::size_t RenderedLength(const SoundRecipe& recipe) {
  return WorkingLength(recipe) * static_cast<std::size_t>(kSampleRate / RateOf(recipe));
}

std::vector<float> RenderSound(const SoundRecipe& recipe) {
  const int rate = RateOf(recipe);
  const std::size_t length = WorkingLength(recipe);
  std::vector<float> samples(length, 0.0f);
  std::uint32_t seed = 0x2545f491u;
  for (const auto& voice : recipe.voices) {
    MixVoice(voice, seed, recipe.loop, rate, samples);
    seed = seed * 1664525u + 1013904223u;  // each noise voice its own noise
  }

  if (recipe.loop) {
    // Effects run over two turns of the loop and the second is kept: its start then carries the
    // tail of the turn before, as every turn after the first does when the clip loops.
    std::vector<float> twice(samples);
    twice.insert(twice.end(), samples.begin(), samples.end());
    ApplyEffects(recipe, rate, twice);
    samples.assign(twice.begin() + static_cast<std::ptrdiff_t>(length), twice.end());
  } else {
    ApplyEffects(recipe, rate, samples);
    // A clip cut short by its own `length` still ends at rest: a 10 ms fade.
    const std::size_t fade = std::min<std::size_t>(length, static_cast<std::size_t>(rate / 100));
    for (std::size_t i = 0; i < fade; ++i) {
      samples[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }
  if (rate != kSampleRate) samples = UpsampleTwice(samples, recipe.loop);

  const auto gain = static_cast<float>(recipe.gain);
  const auto limit = static_cast<float>(recipe.limit);
  for (float& sample : samples) sample = SoftLimit(sample * gain, limit);
  return samples;
}

}  // namespace platform::audio
