#pragma once
// Mono and multichannel WAV files: written for listening to rendered clips, read back by the
// tests that hear what OpenAL played (its wave writer writes 32-bit float, in the extensible
// format, or 16-bit integers).

#include <string>
#include <vector>

namespace platform::audio {

// Writes 16-bit mono. False when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // the first channel, in [-1, 1]
};

// Reads PCM 16-bit or 32-bit float, plain or extensible. False, with the reason in `error`, for
// anything else.
bool ReadWav(const std::string& path, WavData& out, std::string& error);

}  // namespace platform::audio
