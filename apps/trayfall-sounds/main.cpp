// trayfall-sounds: renders the sound recipes to WAV files, to listen to them or look at them with
// other tools, and prints each clip's length and peak.
//
//   trayfall-sounds [--sounds DIR] OUT_DIR
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/audio/WavFile.h"

namespace {

// Returns 2 so that a bad command line can be told from a failed load or write, which exits with
// 1.
int Usage() {
  std::fprintf(stderr, "usage: trayfall-sounds [--sounds DIR] OUT_DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = platform::audio::BundledSoundFolder();
  std::string out;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A trailing --sounds with no folder after it fails this test, and its dash fails the next
    // one, so it ends in the usage message.
    if (arg == "--sounds" && i + 1 < argc) {
      folder = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && out.empty()) {
      out = arg;
    } else {
      return Usage();
    }
  }
  if (out.empty()) return Usage();

  platform::audio::SoundBank bank;
  std::vector<std::string> errors;
  // A failed load does not stop the run: the clips the bank holds are still written, and only the
  // exit code reports it.
  bool ok = bank.LoadFolder(folder, errors);
  for (const auto& error : errors) std::fprintf(stderr, "trayfall-sounds: %s\n", error.c_str());
  std::error_code error;
  // The error_code overload reports failure without throwing.
  std::filesystem::create_directories(out, error);
  for (const auto& clip : bank.clips()) {
    std::string path = out + "/" + clip.name + ".wav";
    if (!platform::audio::WriteWav(path, clip.samples, platform::audio::kSampleRate)) {
      std::fprintf(stderr, "trayfall-sounds: %s: cannot be written\n", path.c_str());
      ok = false;
      continue;
    }
    float peak = 0.0f;
    for (float s : clip.samples) peak = std::fmax(peak, std::fabs(s));
    // Full scale is 1.0, so a peak of 0.5 prints as -6.0 dBFS; the 1e-9 floor makes a silent clip
    // print -180.0 instead of minus infinity.
    std::printf("%-12s %6.3f s  peak %5.1f dBFS%s  %s\n", clip.name.c_str(), clip.seconds(),
                20.0 * std::log10(std::fmax(peak, 1e-9f)), clip.loop ? "  loop" : "", path.c_str());
  }
  return ok ? 0 : 1;
}
