// The real game heard through OpenAL: a level played on the headless scene in real time, with
// OpenAL Soft's wave writer as the device, and the recording searched for each clip at the
// moment the game played it. The clips are told apart by their own sound (each rendered clip is
// matched against the recording), not by what the game said it played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../SoundAnalysis.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/CoreGameplay.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/WavFile.h"
#include "tests/support/FormerLevels.h"
#include "tests/support/GameFixture.h"

using namespace platform::audio;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

fs::path WaveFolder() {
  return fs::temp_directory_path() / ("trayfall-openal-" + std::to_string(getpid()));
}

// OpenAL Soft reads its configuration once per process, so every test of the process writes to
// the same file (each one after the last has closed its device).
const fs::path& WaveFile() {
  static const fs::path file = [] {
    fs::path dir = WaveFolder();
    fs::create_directories(dir);
    fs::path conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=" << kSampleRate
                        << "\nchannels=mono\n[wave]\nfile=" << (dir / "heard.wav").string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    std::atexit([] { fs::remove_all(WaveFolder()); });
    return dir / "heard.wav";
  }();
  return file;
}

struct Heard {
  std::string clip;
  double at;  // seconds since the device started
  bool mute;
};

// Level 1 as these tests know it: won by tapping its four stacks in order.
testing_support::GameSetup WithFormerLevels(testing_support::GameSetup setup) {
  if (setup.levels.empty()) setup.levels = testing_support::FormerBundledLevels();
  return setup;
}

// The game on a real-time clock with OpenAL playing along: every frame waits for its moment on
// the wall clock, so what the game plays lands in the recording when it happened.
class RealTimeGame {
 public:
  explicit RealTimeGame(testing_support::GameSetup setup = {},
                        std::string soundFolder = BundledSoundFolder())
      : fixture_(WithFormerLevels(std::move(setup))), audio_(std::move(soundFolder)) {
    WaveFile();
  }
  ~RealTimeGame() { engine::AudioSource::RemoveListener(listener_); }

  // `inSteps`: the bank is left for RenderStep to make, as the page does.
  bool OpenAudio(bool inSteps = false) {
    bool opened = inSteps ? audio_.Open() : audio_.Init();
    start_ = Clock::now();
    listener_ = engine::AudioSource::AddListener(
        [this](const engine::AudioSource&, const engine::AudioEvent& e) {
          if (e.kind != engine::AudioEvent::Kind::Stop) heard_.push_back({e.clip, Now(), e.mute});
        });
    next_ = start_;
    fixture_.game().SetFrameObserver([this] {
      audio_.Update();
      // A frame late on the wall clock (a level build, a busy machine) moves the later ones along
      // with it instead of being made up by frames in a rush: the game's seconds never run ahead
      // of the device's, so half a second of play is at least half a second of recording.
      next_ = std::max(next_, Clock::now()) +
              std::chrono::microseconds(static_cast<long>(1e6 * fixture_.game().frameInterval()));
      std::this_thread::sleep_until(next_);
    });
    return opened;
  }

  // Level 1 won with its four stacks tapped in turn, in about three seconds.
  void WinLevelOne() {
    fixture_.Start();
    fixture_.Advance(0.2);
    for (int stack = 0; stack < 4; ++stack) {
      fixture_.Tap(stack);
      fixture_.Advance(0.6);
    }
    fixture_.Advance(0.6);
  }

  // Closes the device, which finishes the file, and reads what was heard.
  std::vector<float> Recording() {
    audio_.Shutdown();
    WavData wav;
    std::string error;
    EXPECT_TRUE(ReadWav(WaveFile().string(), wav, error)) << error;
    EXPECT_EQ(wav.sampleRate, kSampleRate);
    return wav.samples;
  }

  const Heard* First(const std::string& clip) const {
    for (const auto& h : heard_) {
      if (h.clip == clip) return &h;
    }
    return nullptr;
  }
  double Now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  testing_support::GameFixture& fixture() { return fixture_; }
  OpenAlAudio& audio() { return audio_; }
  const std::vector<Heard>& heard() const { return heard_; }

 private:
  testing_support::GameFixture fixture_;
  OpenAlAudio audio_;
  Clock::time_point start_;
  int listener_ = -1;
  Clock::time_point next_;
  std::vector<Heard> heard_;
};

// The clips as the backend got them, to find them in the recording.
const SoundBank& BundledBank() {
  static const SoundBank bank = [] {
    SoundBank b;
    std::vector<std::string> errors;
    b.LoadFolder(BundledSoundFolder(), errors);
    return b;
  }();
  return bank;
}

std::vector<float> Opening(const SoundClip& clip, double seconds) {
  auto n = std::min(clip.samples.size(), static_cast<std::size_t>(seconds * kSampleRate));
  return {clip.samples.begin(), clip.samples.begin() + static_cast<std::ptrdiff_t>(n)};
}

std::size_t SampleAt(double seconds) {
  return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate);
}

TEST(OpenAlWaveTest, APlayedLevelIsHeardTapLandingTargetAndWinEachAtItsMoment) {
  RealTimeGame run;
  ASSERT_TRUE(run.OpenAudio());
  const std::vector<SoundClip>& clips = BundledBank().clips();
  run.WinLevelOne();
  ASSERT_TRUE(run.fixture().core().isGameComplete) << "level 1 was not won";
  std::vector<float> recording = run.Recording();
  auto clip = [&](const std::string& name) -> const SoundClip& {
    for (const auto& c : clips) {
      if (c.name == name) return c;
    }
    ADD_FAILURE() << "no clip " << name;
    return clips.front();
  };

  // Where the device's time stands against the game's, from the first tap (searched widely).
  const Heard* tap = run.First("plate_tap");
  ASSERT_NE(tap, nullptr);
  auto tapOpening = Opening(clip("plate_tap"), 0.08);
  auto first = testing_support::FindClip(recording, tapOpening, 0, SampleAt(tap->at + 0.5));
  ASSERT_GT(first.score, 0.6) << "the tap is not heard";
  double offset = static_cast<double>(first.at) / kSampleRate - tap->at;
  EXPECT_LT(std::fabs(offset), 0.3) << "the tap sounded " << offset << " s from its moment";
  EXPECT_LT(testing_support::Rms(recording, 0, first.at > 441 ? first.at - 441 : 0), 1e-4)
      << "sound before the first tap";

  struct Expected {
    const char* clip;
    double opening;  // seconds of the clip matched: its most recognisable part
  };
  for (Expected e :
       {Expected{"plate_place", 0.15}, Expected{"target_fill", 0.25}, Expected{"win", 0.4}}) {
    SCOPED_TRACE(e.clip);
    const Heard* played = run.First(e.clip);
    ASSERT_NE(played, nullptr) << "the game never played it";
    double expected = played->at + offset;
    auto match = testing_support::FindClip(recording, Opening(clip(e.clip), e.opening),
                                           SampleAt(expected - 0.12), SampleAt(expected + 0.15));
    EXPECT_GT(match.score, 0.5) << "not heard at " << expected << " s";
    // And not before: the clip's sound is its own, not something any sound would match.
    auto before = testing_support::FindClip(recording, Opening(clip(e.clip), e.opening), 0,
                                            SampleAt(expected - 0.15));
    EXPECT_LT(before.score, match.score * 0.7)
        << "heard before it was played, at " << static_cast<double>(before.at) / kSampleRate;
  }
  // Every one of the four taps is heard, not only the first.
  int tapsHeard = 0;
  for (const auto& h : run.heard()) {
    if (h.clip != "plate_tap") continue;
    double at = h.at + offset;
    auto match =
        testing_support::FindClip(recording, tapOpening, SampleAt(at - 0.12), SampleAt(at + 0.15));
    tapsHeard += match.score > 0.5 ? 1 : 0;
  }
  EXPECT_EQ(tapsHeard, 4);
  EXPECT_LT(testing_support::Peak(recording), 1.0f);
}

TEST(OpenAlWaveTest, WithSoundEffectsSwitchedOffNothingIsHeard) {
  testing_support::GameSetup setup;
  RealTimeGame run(setup);
  run.fixture().memoryStore().SetInt(game::AudioConstants::SoundKey, 0);
  ASSERT_TRUE(run.OpenAudio());
  run.WinLevelOne();
  ASSERT_TRUE(run.fixture().core().isGameComplete);
  std::vector<float> recording = run.Recording();

  // The game played its sounds, muted...
  ASSERT_NE(run.First("plate_tap"), nullptr);
  ASSERT_NE(run.First("win"), nullptr);
  for (const auto& h : run.heard()) EXPECT_TRUE(h.mute) << h.clip;
  // ...for the whole run, and the device wrote all of it: silence.
  EXPECT_GT(recording.size(), SampleAt(run.First("win")->at + 0.2));
  EXPECT_LT(testing_support::Peak(recording), 1e-6f);
}

TEST(OpenAlWaveTest, TheMusicPlaysUntilItsSwitchIsTurnedOff) {
  RealTimeGame run;
  ASSERT_TRUE(run.OpenAudio());
  const std::vector<SoundClip>& clips = BundledBank().clips();
  run.fixture().Start();
  double on = run.Now();
  game::AudioManager::Instance()->PlayBGM(game::SoundNames::BGM, 0.8f);
  run.fixture().Advance(0.6);
  game::AudioManager::Instance()->SetMusicEnable(false);
  run.fixture().Frame();  // whose update mutes the music
  double off = run.Now();
  run.fixture().Advance(0.5);
  std::vector<float> recording = run.Recording();

  const SoundClip* music = nullptr;
  for (const auto& c : clips) {
    if (c.name == "bgm") music = &c;
  }
  ASSERT_NE(music, nullptr);
  auto heard = testing_support::FindClip(recording, Opening(*music, 0.3), SampleAt(on - 0.12),
                                         SampleAt(on + 0.15));
  EXPECT_GT(heard.score, 0.9) << "the music is not heard";
  // Silent from shortly after the frame that muted it: the mixer follows within its period
  // (later when the machine is busy, hence the margin).
  EXPECT_LT(
      testing_support::Peak(std::vector<float>(
          recording.begin() + static_cast<std::ptrdiff_t>(SampleAt(off + 0.15)), recording.end())),
      1e-6f);
}

// Recipes of the test's own, in a folder removed afterwards.
class SoundFolder {
 public:
  SoundFolder() : path_(WaveFolder() / "sounds") { fs::create_directories(path_); }
  ~SoundFolder() { fs::remove_all(path_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(path_ / name) << text;
  }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// A steady 440 Hz tone exactly a quarter of a second long: 110 whole cycles, so it loops cleanly.
constexpr const char* kToneLoop =
    R"({"loop": true, "length": 0.25, "voices": [{"freq": 440, "attack": 0, "sustain": 1,
        "hold": 0.25, "release": 0, "gain": 0.5}], "limit": 0.9})";

TEST(OpenAlWaveTest, LoopingMusicGoesOnWithoutAGap) {
  SoundFolder sounds;
  sounds.Write("bgm.json", kToneLoop);
  RealTimeGame run({}, sounds.path());
  ASSERT_TRUE(run.OpenAudio());
  run.fixture().Start();
  game::AudioManager::Instance()->PlayBGM(game::SoundNames::BGM, 1.0f);
  double start = run.Now();
  run.fixture().Advance(1.2);
  std::vector<float> recording = run.Recording();

  // Four turns of the loop and more, every 20 ms of it at the tone's level (0.5 / sqrt 2).
  const std::size_t window = kSampleRate / 50;
  int quiet = 0;
  for (std::size_t at = SampleAt(start + 0.1); at + window < SampleAt(start + 1.1); at += window) {
    double rms = testing_support::Rms(recording, at, at + window);
    quiet += std::fabs(rms - 0.3536) > 0.03 ? 1 : 0;
  }
  EXPECT_EQ(quiet, 0) << "windows off the tone's level";
}

TEST(OpenAlWaveTest, ASoundCutShortByARestartOrAStopFadesInsteadOfClicking) {
  SoundFolder sounds;
  sounds.Write("plate_place.json", R"({"voices": [{"freq": 440, "attack": 0, "sustain": 1,
      "hold": 1.0, "release": 0.05, "gain": 0.5}], "limit": 0.9})");
  RealTimeGame run({}, sounds.path());
  ASSERT_TRUE(run.OpenAudio());
  run.fixture().Start();
  auto* audio = game::AudioManager::Instance();
  double first = run.Now();
  audio->Play(game::SoundNames::PlatePlace);  // restarted below, half-way through
  run.fixture().Advance(0.3);
  audio->Play(game::SoundNames::PlatePlace);
  run.fixture().Advance(0.3);
  double stop = run.Now();
  audio->Stop(game::SoundNames::PlatePlace);
  run.fixture().Advance(0.3);
  std::vector<float> recording = run.Recording();

  // The tone was heard, and went quiet after the stop...
  EXPECT_NEAR(testing_support::Rms(recording, SampleAt(first + 0.1), SampleAt(first + 0.25)),
              0.3536, 0.03);
  EXPECT_NEAR(testing_support::Rms(recording, SampleAt(stop - 0.15), SampleAt(stop - 0.05)), 0.3536,
              0.03);
  EXPECT_LT(
      testing_support::Peak(std::vector<float>(
          recording.begin() + static_cast<std::ptrdiff_t>(SampleAt(stop + 0.15)), recording.end())),
      1e-4f);
  // ...with no step anywhere steeper than the tones themselves make (a cut mid-wave of this
  // tone jumps by up to 0.5 between two samples; the tone alone moves by at most 0.031).
  EXPECT_LT(testing_support::StepQuantile(recording, 1.0), 0.08f);
}

TEST(OpenAlWaveTest, MoreOverlappingSoundsThanVoicesCutTheOldestNeverTheNewestOrTheMusic) {
  SoundFolder sounds;
  sounds.Write("plate_trail.json", R"({"voices": [{"freq": 440, "hold": 1.0, "gain": 0.002}]})");
  sounds.Write("plate_tap.json", R"({"voices": [{"freq": 1320, "hold": 0.5, "gain": 0.3}]})");
  sounds.Write("bgm.json", kToneLoop);
  RealTimeGame run({}, sounds.path());
  ASSERT_TRUE(run.OpenAudio());
  run.fixture().Start();
  auto* audio = game::AudioManager::Instance();
  audio->PlayBGM(game::SoundNames::BGM, 0.1f);
  for (int i = 0; i < OpenAlBackend::kMaxVoices + 8; ++i) {
    audio->PlayOneShot(game::SoundNames::PlateTrail);
  }
  double tapAt = run.Now();
  audio->PlayOneShot(game::SoundNames::PlateTap);  // the newest of all
  run.fixture().Frame();
  EXPECT_EQ(run.audio().playingVoices(), OpenAlBackend::kMaxVoices);
  // The music kept its voice: stopping it frees one.
  audio->StopBGM();
  run.fixture().Frame();
  EXPECT_EQ(run.audio().playingVoices(), OpenAlBackend::kMaxVoices - 1);
  run.fixture().Advance(0.6);
  EXPECT_TRUE(run.fixture().log().Of(engine::LogLevel::Error).empty());
  std::vector<float> recording = run.Recording();

  SoundBank bank;
  std::vector<std::string> errors;
  bank.LoadFolder(sounds.path(), errors);
  ASSERT_NE(bank.Find("plate_tap"), nullptr);
  auto tap = testing_support::FindClip(recording, Opening(*bank.Find("plate_tap"), 0.3),
                                       SampleAt(tapAt - 0.12), SampleAt(tapAt + 0.15));
  EXPECT_GT(tap.score, 0.8) << "the newest sound is not heard";
}

TEST(OpenAlWaveTest, ABadRecipeIsLoggedWithItsKeyAndOnlyItsClipIsSilent) {
  SoundFolder sounds;
  sounds.Write("bgm.json", kToneLoop);
  sounds.Write("plate_tap.json", R"({"voices": [{"freq": 900, "gain": "loud"}]})");
  RealTimeGame run({}, sounds.path());
  ASSERT_TRUE(run.OpenAudio());
  auto errors = run.fixture().log().Of(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "Audio: sounds/plate_tap.json: voices[0].gain: expected a number, found "
            "a string");
  EXPECT_TRUE(run.audio().HasClip("bgm"));
  EXPECT_FALSE(run.audio().HasClip("plate_tap"));

  run.fixture().Start();
  run.fixture().Advance(0.2);
  run.fixture().Tap(0);
  run.fixture().Advance(0.7);
  run.fixture().Tap(1);
  run.fixture().Advance(0.1);
  auto warnings = run.fixture().log().Of(engine::LogLevel::Warning);
  EXPECT_EQ(
      std::count(warnings.begin(), warnings.end(), "Audio: no sound for the clip \"plate_tap\""),
      1);
  game::AudioManager::Instance()->PlayBGM(game::SoundNames::BGM);
  run.fixture().Advance(0.1);
  EXPECT_EQ(run.audio().playingVoices(), 1) << "the music, whose recipe is sound, plays";
}

TEST(OpenAlWaveTest, ASoundAskedForBeforeItsClipIsMadeIsSkippedAndPlaysOnceItIs) {
  RealTimeGame run;
  ASSERT_TRUE(run.OpenAudio(/*inSteps=*/true));
  EXPECT_FALSE(run.audio().HasClip("plate_tap"));
  run.fixture().Start();
  run.fixture().Advance(0.2);
  ASSERT_TRUE(run.fixture().Tap(0));
  run.fixture().Advance(0.05);
  ASSERT_NE(run.First("plate_tap"), nullptr) << "the game asked for the sound";
  EXPECT_EQ(run.audio().playingVoices(), 0) << "nothing to play yet: skipped";
  EXPECT_TRUE(run.fixture().log().Of(engine::LogLevel::Warning).empty())
      << "a clip still being made is not a missing one";

  int steps = 1;
  while (!run.audio().RenderStep(0.002)) ++steps;
  EXPECT_GT(steps, 1) << "the bank is made in pieces";
  EXPECT_TRUE(run.audio().HasClip("plate_tap"));
  EXPECT_TRUE(run.audio().HasClip("bgm"));
  run.fixture().Advance(0.7);
  ASSERT_TRUE(run.fixture().Tap(1));
  run.fixture().Advance(0.05);
  EXPECT_GE(run.audio().playingVoices(), 1) << "once made, the tap's sound plays";
}

TEST(OpenAlWaveTest, WithoutADeviceTheGameRunsSilentlyWithOneWarning) {
  RealTimeGame run;
  // A folder where the wave writer wants its file: OpenAL can open no device at all.
  fs::remove(WaveFile());
  fs::create_directories(WaveFile());
  bool opened = run.OpenAudio();
  fs::remove_all(WaveFile());
  EXPECT_FALSE(opened);
  EXPECT_FALSE(run.audio().hasDevice());

  run.fixture().Start();
  run.fixture().Advance(0.2);
  EXPECT_TRUE(run.fixture().Tap(0));
  run.fixture().Advance(0.3);
  ASSERT_NE(run.First("plate_tap"), nullptr);
  EXPECT_EQ(run.audio().playingVoices(), 0);
  auto warnings = run.fixture().log().Of(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Audio: no audio device could be opened; the game runs without sound");
}

}  // namespace
