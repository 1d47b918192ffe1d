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

// Adds one voice into `out` starting at its start sample, a run of samples at a time; past the
// end it wraps round when `wrap`, else it is cut off.
class VoiceMix {
 public:
  VoiceMix(const VoiceRecipe& voice, std::uint32_t seed, bool wrap, int rate)
      : voice_(voice),
        wrap_(wrap),
        rate_(rate),
        glideTime_(voice.envelope.hold > 0.0 ? voice.envelope.hold : voice.envelope.Length()),
        count_(static_cast<std::size_t>(std::ceil(voice.envelope.Length() * rate))),
        first_(static_cast<std::size_t>(std::llround(voice.start * rate))),
        filter_(voice.filter, voice.resonance, rate),
        noise_(seed),
        level_(voice.envelope.At(0.0) * voice.gain) {
    for (const auto& p : voice.partials) {
      double fall = p.decay > 0.0 ? std::exp(-3.0 / (p.decay * rate)) : 1.0;
      partials_.push_back({p.ratio, p.amplitude, fall});
    }
    if (partials_.empty()) partials_.push_back({1.0, 1.0, 1.0});
  }

  // Mixes at least `samples` more samples (whole control blocks); true when the voice is done.
  bool Run(std::vector<float>& out, std::size_t samples) {
    const std::size_t stop = std::min(count_, block_ + samples);
    for (; block_ < stop && !done_; block_ += kControlBlock) MixBlock(out);
    if (block_ >= count_) done_ = true;
    return done_;
  }

 private:
  void MixBlock(std::vector<float>& out) {
    const std::size_t block = block_;
    const std::size_t end = std::min(count_, block + kControlBlock);
    const double t = static_cast<double>(block) / rate_;
    const double base = Glide(voice_.freq, voice_.freqEnd, t, glideTime_);
    const double cutoff = Glide(voice_.cutoff, voice_.cutoffEnd, t, glideTime_);
    const double next = voice_.envelope.At(static_cast<double>(end) / rate_) * voice_.gain;
    const double slope = (next - level_) / static_cast<double>(end - block);
    // Above the Nyquist frequency a partial would fold back down as a false tone: it is left out.
    for (auto& p : partials_) p.step = base * p.ratio / rate_;
    for (std::size_t i = block; i < end; ++i) {
      double raw = 0.0;
      if (voice_.wave == Wave::Noise) {
        raw = noise_.Next();
      } else {
        for (auto& p : partials_) {
          if (p.step >= 0.5) continue;
          raw += p.level * Oscillate(voice_.wave, p.phase, p.step);
          p.level *= p.fall;
          p.phase += p.step;
          if (p.phase >= 1.0) p.phase -= 1.0;
        }
      }
      double sample = filter_.Process(static_cast<float>(raw), cutoff) * level_;
      level_ += slope;
      std::size_t at = first_ + i;
      if (at >= out.size()) {
        if (!wrap_) {
          done_ = true;
          return;
        }
        at %= out.size();
      }
      out[at] += static_cast<float>(sample);
    }
    level_ = next;
  }

  const VoiceRecipe& voice_;
  bool wrap_;
  int rate_;
  double glideTime_;
  std::size_t count_;
  std::size_t first_;
  std::vector<PartialState> partials_;
  Filter filter_;
  Noise noise_;
  double level_;
  std::size_t block_ = 0;
  bool done_ = false;
};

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

// The stages of a rendering, in order; each is done a run of samples at a time.
struct SoundRenderer::Work {
  enum class Stage { Voices, Echo, Reverb, Finish, Upsample, Limit, Done };
  // Samples of work between looks at the clock.
  static constexpr std::size_t kRun = 4096;

  explicit Work(const SoundRecipe& recipe)
      : rate(RateOf(recipe)), length(WorkingLength(recipe)), samples(length, 0.0f) {}

  int rate;
  std::size_t length;
  std::vector<float> samples;
  Stage stage = Stage::Voices;
  std::size_t voice = 0;
  std::uint32_t seed = 0x2545f491u;
  std::unique_ptr<VoiceMix> mix;
  std::unique_ptr<Echo> echo;
  std::unique_ptr<Reverb> reverb;
  std::size_t at = 0;  // how far the stage has gone
  std::vector<float> upsampled;
};

SoundRenderer::SoundRenderer(SoundRecipe recipe)
    : recipe_(std::move(recipe)), work_(std::make_unique<Work>(recipe_)) {}

SoundRenderer::~SoundRenderer() = default;

bool SoundRenderer::done() const { return work_->stage == Work::Stage::Done; }

std::vector<float> SoundRenderer::Take() {
  if (!done()) return {};
  return std::move(work_->samples);
}

bool SoundRenderer::Step(Clock::time_point until) {
  using Stage = Work::Stage;
  Work& w = *work_;
  const std::size_t run = Work::kRun;
  // Effects run over two turns of a loop and the second is kept: its start then carries the tail
  // of the turn before, as every turn after the first does when the clip loops.
  auto next = [&](Stage stage) {
    w.stage = stage;
    w.at = 0;
  };
  do {
    switch (w.stage) {
      case Stage::Voices:
        if (w.voice == recipe_.voices.size()) {
          if (recipe_.loop) {
            w.samples.resize(2 * w.length);
            std::copy_n(w.samples.begin(), w.length,
                        w.samples.begin() + static_cast<std::ptrdiff_t>(w.length));
          }
          if (recipe_.echo) {
            w.echo = std::make_unique<Echo>(recipe_.echo->delay, recipe_.echo->feedback,
                                            recipe_.echo->mix, w.rate);
          }
          if (recipe_.reverb) {
            w.reverb = std::make_unique<Reverb>(recipe_.reverb->size, recipe_.reverb->damping,
                                                recipe_.reverb->mix, w.rate);
          }
          next(Stage::Echo);
          break;
        }
        if (!w.mix)
          w.mix = std::make_unique<VoiceMix>(recipe_.voices[w.voice], w.seed, recipe_.loop, w.rate);
        if (w.mix->Run(w.samples, run)) {
          w.mix.reset();
          ++w.voice;
          w.seed = w.seed * 1664525u + 1013904223u;  // each noise voice its own noise
        }
        break;
      case Stage::Echo:
      case Stage::Reverb: {
        const std::size_t count = std::min(run, w.samples.size() - w.at);
        if (w.stage == Stage::Echo && w.echo) w.echo->Process(w.samples.data() + w.at, count);
        if (w.stage == Stage::Reverb && w.reverb) w.reverb->Process(w.samples.data() + w.at, count);
        w.at += count;
        const bool had = w.stage == Stage::Echo ? w.echo != nullptr : w.reverb != nullptr;
        if (!had || w.at == w.samples.size())
          next(w.stage == Stage::Echo ? Stage::Reverb : Stage::Finish);
        break;
      }
      case Stage::Finish:
        if (recipe_.loop) {
          w.samples.erase(w.samples.begin(),
                          w.samples.begin() + static_cast<std::ptrdiff_t>(w.length));
        } else {
          // A clip cut short by its own `length` still ends at rest: a 10 ms fade.
          const std::size_t fade =
              std::min<std::size_t>(w.length, static_cast<std::size_t>(w.rate / 100));
          for (std::size_t i = 0; i < fade; ++i) {
            w.samples[w.length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
          }
        }
        if (w.rate != kSampleRate) w.upsampled.assign(w.samples.size() * 2, 0.0f);
        next(w.rate != kSampleRate ? Stage::Upsample : Stage::Limit);
        break;
      case Stage::Upsample: {
        const std::size_t to = std::min(w.samples.size(), w.at + run);
        UpsampleTwice(w.samples, recipe_.loop, w.at, to, w.upsampled);
        w.at = to;
        if (w.at == w.samples.size()) {
          w.samples = std::move(w.upsampled);
          w.upsampled = {};
          next(Stage::Limit);
        }
        break;
      }
      case Stage::Limit: {
        const auto gain = static_cast<float>(recipe_.gain);
        const auto limit = static_cast<float>(recipe_.limit);
        const std::size_t to = std::min(w.samples.size(), w.at + run);
        for (std::size_t i = w.at; i < to; ++i)
          w.samples[i] = SoftLimit(w.samples[i] * gain, limit);
        w.at = to;
        if (w.at == w.samples.size()) next(Stage::Done);
        break;
      }
      case Stage::Done:
        break;
    }
  } while (w.stage != Stage::Done && Clock::now() < until);
  return done();
}

std::vector<float> RenderSound(const SoundRecipe& recipe) {
  SoundRenderer renderer(recipe);
  while (!renderer.Step(SoundRenderer::Clock::time_point::max())) {
  }
  return renderer.Take();
}

}  // namespace platform::audio
