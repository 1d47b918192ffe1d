/*
 * Converts between float samples and WAV bytes, assembling numbers byte by byte so the host's byte
 * order does not matter. Writing emits a fixed header and then the samples. Reading loads the
 * whole file and walks its chunks until the first data chunk, which it decodes by the format chunk
 * met before it; `out` is filled only on success.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::audio {
namespace {

void Put16(std::ofstream& out, std::uint16_t v) {
  const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}
std::uint32_t Get32(const unsigned char* p) {
  // The top byte is widened first, since shifting a value of 128 or more by 24 would overflow an
  // int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Get16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xfffe;

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, kPcm);
  Put16(out, 1);
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  Put32(out, static_cast<std::uint32_t>(sampleRate * 2));
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (float s : samples) {
    // Clamping comes first, as a louder sample would not fit 16 bits. Full scale maps to 32767 or
    // -32767.
    auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put16(out, static_cast<std::uint16_t>(v));
  }
  return static_cast<bool>(out);
}

bool ReadWav(const std::string& path, WavData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return false;
  }
  std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
  // The length test must stay first: it guards the reads at bytes 0 and 8.
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) || std::memcmp(&file[8], "WAVE", 4)) {
    error = path + ": not a WAV file";
    return false;
  }
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    const unsigned char* chunk = &file[at];
    // A writer that was not closed leaves the data size unset: take what is there.
    std::size_t size = std::min<std::size_t>(Get32(chunk + 4), file.size() - at - 8);
    const unsigned char* body = chunk + 8;
    if (!std::memcmp(chunk, "fmt ", 4) && size >= 16) {
      format = Get16(body);
      channels = Get16(body + 2);
      rate = Get32(body + 4);
      bits = Get16(body + 14);
      // The extensible format names the real one in the first two bytes of its sub-format.
      if (format == kExtensible && size >= 26) format = Get16(body + 24);
    } else if (!std::memcmp(chunk, "data", 4)) {
      // Zero channels also means that no format chunk came before the data; the check keeps
      // `frame` from being 0 in the division below.
      if (channels == 0 || !((format == kPcm && bits == 16) || (format == kFloat && bits == 32))) {
        error = path + ": only 16-bit PCM and 32-bit float WAV files are read";
        return false;
      }
      const std::size_t frame = channels * (bits / 8u);
      // An incomplete last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
      // frames.
      const std::size_t frames = size / frame;
      out.sampleRate = static_cast<int>(rate);
      out.channels = channels;
      out.samples.resize(frames);
      for (std::size_t i = 0; i < frames; ++i) {
        // Each frame begins with the first channel's sample; the others are stepped over.
        const unsigned char* p = body + i * frame;
        if (format == kPcm) {
          out.samples[i] = static_cast<std::int16_t>(Get16(p)) / 32768.0f;
        } else {
          std::uint32_t word = Get32(p);
          float value;
          std::memcpy(&value, &word, 4);
          out.samples[i] = value;
        }
      }
      return true;
    }
    // Chunks are padded to an even length, and the pad byte is not in their size: a size of 5
    // advances 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  error = path + ": no audio data";
  return false;
}

}  // namespace platform::audio
