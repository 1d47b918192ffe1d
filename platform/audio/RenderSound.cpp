#include "platform/audio/RenderSound.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {
namespace {

// Where a glide from `from` to `to` is after `t` of `over` seconds: exponential, as pitch and
// cutoff are heard.
double Glide(double from, double to, double t, double over) {
  if (to <= 0.0 || over <= 0.0) return from;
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

// Adds one voice into `out` starting at its start sample; past the end it wraps round when
// `wrap`, else it is cut off.
void MixVoice(const VoiceRecipe& voice, std::uint32_t seed, bool wrap, std::vector<float>& out) {
  const double glideTime =
      voice.envelope.hold > 0.0 ? voice.envelope.hold : voice.envelope.Length();
  const auto count = static_cast<std::size_t>(std::ceil(voice.envelope.Length() * kSampleRate));
  const auto first = static_cast<std::size_t>(std::llround(voice.start * kSampleRate));
  std::vector<VoiceRecipe::Partial> partials = voice.partials;
  if (partials.empty()) partials.push_back({1.0, 1.0, 0.0});
  std::vector<double> phases(partials.size(), 0.0);
  Filter filter(voice.filter, voice.resonance);
  Noise noise(seed);

  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double raw = 0.0;
    if (voice.wave == Wave::Noise) {
      raw = noise.Next();
    } else {
      double base = Glide(voice.freq, voice.freqEnd, t, glideTime);
      for (std::size_t p = 0; p < partials.size(); ++p) {
        double step = base * partials[p].ratio / kSampleRate;
        if (step >= 0.5) continue;  // above the Nyquist frequency: it would fold back down
        double level = partials[p].amplitude;
        if (partials[p].decay > 0.0) level *= std::exp(-3.0 * t / partials[p].decay);
        raw += level * Oscillate(voice.wave, phases[p], step);
        phases[p] = std::fmod(phases[p] + step, 1.0);
      }
    }
    double cutoff = Glide(voice.cutoff, voice.cutoffEnd, t, glideTime);
    double sample = filter.Process(static_cast<float>(raw), cutoff);
    sample *= voice.envelope.At(t) * voice.gain;
    std::size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    out[at] += static_cast<float>(sample);
  }
}

void ApplyEffects(const SoundRecipe& recipe, std::vector<float>& samples) {
  if (recipe.echo) ApplyEcho(samples, recipe.echo->delay, recipe.echo->feedback, recipe.echo->mix);
  if (recipe.reverb) {
    ApplyReverb(samples, recipe.reverb->size, recipe.reverb->damping, recipe.reverb->mix);
  }
}

}  // namespace

std::size_t RenderedLength(const SoundRecipe& recipe) {
  double seconds = recipe.length;
  if (seconds <= 0.0) {
    for (const auto& voice : recipe.voices) seconds = std::max(seconds, voice.End());
    seconds += EffectTail(recipe);
  }
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(seconds * kSampleRate)));
}

std::vector<float> RenderSound(const SoundRecipe& recipe) {
  const std::size_t length = RenderedLength(recipe);
  std::vector<float> samples(length, 0.0f);
  std::uint32_t seed = 0x2545f491u;
  for (const auto& voice : recipe.voices) {
    MixVoice(voice, seed, recipe.loop, samples);
    seed = seed * 1664525u + 1013904223u;  // each noise voice its own noise
  }

  if (recipe.loop) {
    // Effects run over two turns of the loop and the second is kept: its start then carries the
    // tail of the turn before, as every turn after the first does when the clip loops.
    std::vector<float> twice(samples);
    twice.insert(twice.end(), samples.begin(), samples.end());
    ApplyEffects(recipe, twice);
    samples.assign(twice.begin() + static_cast<std::ptrdiff_t>(length), twice.end());
  } else {
    ApplyEffects(recipe, samples);
    // A clip cut short by its own `length` still ends at rest: a 10 ms fade.
    const std::size_t fade = std::min<std::size_t>(length, kSampleRate / 100);
    for (std::size_t i = 0; i < fade; ++i) {
      samples[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }

  const auto gain = static_cast<float>(recipe.gain);
  const auto limit = static_cast<float>(recipe.limit);
  for (float& sample : samples) sample = SoftLimit(sample * gain, limit);
  return samples;
}

}  // namespace platform::audio
