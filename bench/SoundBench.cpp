// What rendering the sounds costs: the whole bank is rendered at start before the first sound, so
// its time is time the player waits.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/RenderSound.h"
#include "platform/audio/SoundBank.h"

namespace {

// The bank is constructed inside the loop, so each iteration loads the folder into an empty bank,
// as a start of the game does.
void BM_RenderBundledSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    platform::audio::SoundBank bank;
    std::vector<std::string> errors;
    bank.LoadFolder(platform::audio::BundledSoundFolder(), errors);
    benchmark::DoNotOptimize(bank.clips().data());
  }
}
BENCHMARK(BM_RenderBundledSoundBank)->Unit(benchmark::kMillisecond);

// Reading and parsing the recipe happen before the loop, so only the rendering is timed.
void BM_RenderClip(benchmark::State& state, const std::string& clip) {
  std::ifstream in(platform::audio::BundledSoundFolder() + "/" + clip + ".json");
  std::ostringstream text;
  text << in.rdbuf();
  auto recipe = platform::audio::ParseSoundRecipe(text.str(), clip + ".json");
  for (auto _ : state) benchmark::DoNotOptimize(platform::audio::RenderSound(recipe).data());
  // Casting before the division keeps fractions of a second: a length of one and a half times
  // kSampleRate gives 1.5.
  state.counters["seconds"] =
      static_cast<double>(platform::audio::RenderedLength(recipe)) / platform::audio::kSampleRate;
}
// The second argument only labels the run; the string is passed as `clip` and must be a recipe's
// file name without ".json".
BENCHMARK_CAPTURE(BM_RenderClip, bgm, std::string("bgm"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, win, std::string("win"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, plate_place, std::string("plate_place"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
