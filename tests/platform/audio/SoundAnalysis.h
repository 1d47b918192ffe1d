#pragma once
// Measuring sound as a listener would judge it: levels, the step at a loop's seam, where a clip
// is heard inside a recording (a matched filter), and how a clip's energy spreads over the
// spectrum.

#include <cstddef>
#include <vector>

namespace testing_support {

float Peak(const std::vector<float>& samples);
// Root mean square of [begin, end).
double Rms(const std::vector<float>& samples, std::size_t begin, std::size_t end);
// The `fraction` quantile of the steps between neighbouring samples (0.99: all but the largest
// 1 %).
float StepQuantile(const std::vector<float>& samples, double fraction);

struct Match {
  std::size_t at = 0;  // sample of the recording where the clip best lines up
  double score = 0.0;  // normalised correlation there, 1 = the clip alone
};
// Where `clip` sounds best inside recording[from, to) (start positions), by normalised
// cross-correlation computed through the FFT.
Match FindClip(const std::vector<float>& recording, const std::vector<float>& clip,
               std::size_t from, std::size_t to);

// Energy in log-spaced bands from 60 Hz to 16 kHz (third octaves), normalised to sum 1.
std::vector<double> BandEnergies(const std::vector<float>& samples, int sampleRate);
// 1 for the same spread, 0 for disjoint bands.
double Similarity(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace testing_support
