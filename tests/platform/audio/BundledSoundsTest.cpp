// The sounds the game ships: one recipe for every clip the scene configures, each rendered clip
// audible, below full scale and at rest at its ends, the music's loop without a seam, and every
// clip distinct from every other, by ear (its timbre lines up with no other clip) and by its
// spread over the spectrum.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SoundAnalysis.h"
#include "game/audio/AudioManager.h"
#include "platform/audio/RenderSound.h"
#include "platform/audio/SoundBank.h"
#include "tests/support/GameFixture.h"

using namespace platform::audio;
namespace fs = std::filesystem;
using testing_support::Peak;
using testing_support::Rms;

namespace {

std::vector<std::string> BundledClipNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(BundledSoundFolder())) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

SoundRecipe ReadBundled(const std::string& clip) {
  std::ifstream in(BundledSoundFolder() + "/" + clip + ".json");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSoundRecipe(text.str(), "sounds/" + clip + ".json");
}

const SoundBank& Bundled() {
  static SoundBank bank = [] {
    SoundBank b;
    std::vector<std::string> errors;
    b.LoadFolder(BundledSoundFolder(), errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    return b;
  }();
  return bank;
}

TEST(BundledSoundsTest, EveryClipTheSceneConfiguresHasARecipeAndEveryRecipeIsConfigured) {
  testing_support::GameFixture fixture;
  fixture.Start();
  game::AudioManager* audio = game::AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  std::set<std::string> configured;
  for (const auto& sound : audio->Sounds) configured.insert(sound.Clip);
  ASSERT_FALSE(configured.empty());

  std::vector<std::string> names = BundledClipNames();
  std::set<std::string> recipes(names.begin(), names.end());
  EXPECT_EQ(recipes, configured);
  for (const auto& clip : configured) EXPECT_NO_THROW(ReadBundled(clip)) << clip;
}

class BundledClipTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BundledClipTest, IsAudibleBelowFullScaleAndAtRestAtItsEnds) {
  SoundRecipe recipe = ReadBundled(GetParam());
  std::vector<float> clip = RenderSound(recipe);
  float peak = Peak(clip);
  EXPECT_LT(peak, 0.9f) << "less than 1 dB of headroom";
  EXPECT_GT(peak, 0.1f) << "too quiet to be heard beside the others";
  if (recipe.loop) return;  // a loop's ends are its seam, checked on its own
  const std::size_t ms = kSampleRate / 1000;
  EXPECT_LT(std::fabs(clip.front()), 0.01f) << "starts with a click";
  EXPECT_LT(std::fabs(clip.back()), 1e-3f) << "cut off while sounding";
  EXPECT_LT(Rms(clip, clip.size() - ms, clip.size()), 0.01) << "cut off while sounding";
  EXPECT_LT(clip.size(), static_cast<std::size_t>(5 * kSampleRate)) << "too long for an effect";
}

INSTANTIATE_TEST_SUITE_P(Clips, BundledClipTest, ::testing::ValuesIn(BundledClipNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

TEST(BundledSoundsTest, TheMusicLoopsWithoutASeam) {
  SoundRecipe recipe = ReadBundled("bgm");
  ASSERT_TRUE(recipe.loop);
  std::vector<float> music = RenderSound(recipe);
  ASSERT_EQ(music.size(), RenderedLength(recipe));
  // The step from the last sample back to the first is one the music makes anyway...
  float seam = std::fabs(music.front() - music.back());
  EXPECT_LE(seam, testing_support::StepQuantile(music, 0.99));
  // ...and the level carries on across it: no fade-out before it, no burst after it.
  const std::size_t window = kSampleRate / 20;
  double before = Rms(music, music.size() - window, music.size());
  double after = Rms(music, 0, window);
  EXPECT_GT(before, 0.01);
  EXPECT_LT(std::max(before, after) / std::min(before, after), 3.0);
}

TEST(BundledSoundsTest, EveryClipSoundsUnlikeEveryOther) {
  const auto& clips = Bundled().clips();
  ASSERT_GE(clips.size(), 2u);
  for (const auto& a : clips) {
    // The clip's opening, as a listener first hears it.
    std::vector<float> opening(
        a.samples.begin(),
        a.samples.begin() + std::min<std::ptrdiff_t>(kSampleRate / 4, a.samples.size()));
    auto bandsA = testing_support::BandEnergies(a.samples, kSampleRate);
    for (const auto& b : clips) {
      if (&a == &b) continue;
      // Within the first seconds of the other clip: all of every effect, the music's first bars.
      auto match = testing_support::FindClip(b.samples, opening, 0, 3 * kSampleRate);
      EXPECT_LT(match.score, 0.5) << a.name << " is heard inside " << b.name;
      double similar = testing_support::Similarity(
          bandsA, testing_support::BandEnergies(b.samples, kSampleRate));
      EXPECT_LT(similar, 0.95) << a.name << " and " << b.name << " fill the same bands";
    }
  }
}

// A folder of the test's own, removed afterwards.
class SoundFolder {
 public:
  SoundFolder()
      : path_(fs::temp_directory_path() / ("trayfall-sounds-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~SoundFolder() { fs::remove_all(path_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(path_ / name) << text;
  }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

TEST(BundledSoundsTest, ABadRecipeIsNamedAndTheOthersStillLoad) {
  SoundFolder folder;
  folder.Write("good.json", R"({"voices": [{"freq": 440, "hold": 0.1}]})");
  folder.Write("bad.json", R"({"voices": [{"freq": 440, "decay": "long"}]})");
  folder.Write("notes.txt", "not a recipe");
  SoundBank bank;
  std::vector<std::string> errors;
  EXPECT_FALSE(bank.LoadFolder(folder.path(), errors));
  std::string shown = fs::path(folder.path()).filename().string();
  EXPECT_EQ(errors, std::vector<std::string>{shown + "/bad.json: voices[0].decay: expected a "
                                                     "number, found a string"});
  ASSERT_EQ(bank.clips().size(), 1u);
  EXPECT_EQ(bank.clips()[0].name, "good");
  EXPECT_EQ(bank.Find("bad"), nullptr);
}

TEST(BundledSoundsTest, AMissingFolderIsAnError) {
  SoundBank bank;
  std::vector<std::string> errors;
  EXPECT_FALSE(bank.LoadFolder("/nonexistent/trayfall-sounds", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/trayfall-sounds"), std::string::npos);
  EXPECT_TRUE(bank.clips().empty());
}

}  // namespace
