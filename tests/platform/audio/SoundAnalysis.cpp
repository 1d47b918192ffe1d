/*
 * Measures rendered audio for the sound tests: levels, steps between samples, where a clip occurs
 * in a recording, and the spread of energy over the spectrum. FindClip and BandEnergies both go
 * through the in-place Fft, the one on zero-padded input, the other frame by frame. BandEnergies
 * gives the vectors that Similarity compares. The functions share no state and can be called in
 * any order.
 */
#include "SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace testing_support {
namespace {

using Complex = std::complex<double>;

// Iterative radix-2 transform, so the size must be a power of two. Only the inverse divides by n,
// which makes a forward and inverse pair return the input.
void Fft(std::vector<Complex>& a, bool inverse) {
  const std::size_t n = a.size();
  // Puts the elements in bit-reversed order, as the butterflies below expect; with n = 8, element
  // 1 (001) trades places with 4 (100). Testing i < j swaps each pair once, not back again.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    double angle = 2.0 * M_PI / static_cast<double>(len) * (inverse ? 1.0 : -1.0);
    Complex step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      Complex w(1.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        Complex u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
  if (inverse) {
    for (auto& x : a) x /= static_cast<double>(n);
  }
}

std::size_t PowerOfTwoAtLeast(std::size_t n) {
  std::size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

}  // namespace

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

double Rms(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
  end = std::min(end, samples.size());
  // Also keeps an empty range from dividing by zero.
  if (begin >= end) return 0.0;
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(end - begin));
}

float StepQuantile(const std::vector<float>& samples, double fraction) {
  if (samples.size() < 2) return 0.0f;
  std::vector<float> steps(samples.size() - 1);
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    steps[i] = std::fabs(samples[i + 1] - samples[i]);
  }
  // Rounds down to an index: for 5 steps and a fraction of 0.5 it is 2, the median. The fraction
  // must lie in 0 to 1 to stay inside the vector.
  auto at = static_cast<std::size_t>(fraction * static_cast<double>(steps.size() - 1));
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end());
  return steps[at];
}

Match FindClip(const std::vector<float>& recording, const std::vector<float>& clip,
               std::size_t from, std::size_t to) {
  Match best;
  const std::size_t n = clip.size();
  // A recording no longer than the clip leaves no start to try, and the default Match with score 0
  // is returned.
  to = std::min(to, recording.size() > n ? recording.size() - n : 0);
  if (n == 0 || from >= to) return best;
  const std::size_t span = to - from + n;
  // The product of two transforms is a circular correlation; the zero padding keeps the clip from
  // wrapping round onto the other end.
  const std::size_t size = PowerOfTwoAtLeast(span + n);
  std::vector<Complex> a(size), b(size);
  for (std::size_t i = 0; i < span; ++i) a[i] = recording[from + i];
  for (std::size_t i = 0; i < n; ++i) b[i] = clip[i];
  Fft(a, false);
  Fft(b, false);
  for (std::size_t i = 0; i < size; ++i) a[i] *= std::conj(b[i]);
  Fft(a, true);

  double clipEnergy = 0.0;
  for (float s : clip) clipEnergy += double(s) * s;
  // Running sums of squares give the energy under the clip at any lag by one subtraction.
  std::vector<double> prefix(span + 1, 0.0);
  for (std::size_t i = 0; i < span; ++i) {
    prefix[i + 1] = prefix[i] + double(recording[from + i]) * recording[from + i];
  }
  for (std::size_t lag = 0; lag < to - from; ++lag) {
    double windowEnergy = prefix[lag + n] - prefix[lag];
    // Near-silent windows are skipped, since dividing by almost nothing would turn rounding noise
    // into a high score.
    if (windowEnergy <= 1e-12 || clipEnergy <= 1e-12) continue;
    double score = a[lag].real() / std::sqrt(clipEnergy * windowEnergy);
    // Starting from 0, an inverted copy never matches, and the earliest of equal scores wins.
    if (score > best.score) best = {from + lag, score};
  }
  return best;
}

std::vector<double> BandEnergies(const std::vector<float>& samples, int sampleRate) {
  constexpr std::size_t kFrame = 2048;
  std::vector<double> power(kFrame / 2, 0.0);
  std::vector<Complex> frame(kFrame);
  // Frames overlap by half, so that sound faded by one Hann window counts fully in the next.
  for (std::size_t start = 0; start < samples.size(); start += kFrame / 2) {
    for (std::size_t i = 0; i < kFrame; ++i) {
      double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / kFrame);
      std::size_t at = start + i;
      frame[i] = at < samples.size() ? samples[at] * hann : 0.0;
    }
    Fft(frame, false);
    for (std::size_t k = 0; k < kFrame / 2; ++k) power[k] += std::norm(frame[k]);
  }
  std::vector<double> bands;
  double total = 0.0;
  // Each band is a cube root of 2 wide; the last starts at 15360 Hz.
  for (double low = 60.0; low < 16000.0; low *= std::cbrt(2.0)) {
    double high = low * std::cbrt(2.0), energy = 0.0;
    for (std::size_t k = 1; k < power.size(); ++k) {
      double hz = static_cast<double>(k) * sampleRate / kFrame;
      if (hz >= low && hz < high) energy += power[k];
    }
    bands.push_back(energy);
    total += energy;
  }
  for (double& e : bands) e = total > 0.0 ? e / total : 0.0;
  return bands;
}

double Similarity(const std::vector<double>& a, const std::vector<double>& b) {
  double dot = 0.0, na = 0.0, nb = 0.0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    dot += a[i] * b[i];
    na += a[i] * a[i];
    nb += b[i] * b[i];
  }
  // Cosine of the angle between the vectors; silence on either side gives 0.
  return na > 0.0 && nb > 0.0 ? dot / std::sqrt(na * nb) : 0.0;
}

}  // namespace testing_support
