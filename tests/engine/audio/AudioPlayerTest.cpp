// The audio player turns what AudioSources say into voices of a backend. The backend here is a
// recording stand-in for the sound device (the platform boundary): it keeps every voice with its
// clip, gain and loop flag, and lets a test end a voice as a clip reaching its end would.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Entries are never removed from voices: a stopped or ended voice only loses its playing flag. So
// voices.size() counts every start so far, while Playing() lists what still sounds.
class RecordingBackend : public AudioBackend {
 public:
  struct VoiceState {
    std::string clip;
    float gain;
    bool loop;
    bool playing;
  };
  std::map<Voice, VoiceState> voices;
  std::vector<std::string> refused;  // clips it does not know are refused
  // Stays 0 as long as the player drops a voice once it has ended instead of still setting its
  // gain.
  int gainsOnEndedVoices = 0;

  // Answers 0 for a refused clip and uses up no number. Real voices count up from 1, so 0 can't be
  // mistaken for one, and tests may name voices by their order of starting.
  Voice Start(const std::string& clip, float gain, bool loop) override {
    for (auto& r : refused) {
      if (r == clip) return 0;
    }
    Voice v = next_++;
    voices[v] = {clip, gain, loop, true};
    return v;
  }
  void SetGain(Voice voice, float gain) override {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    if (!it->second.playing) ++gainsOnEndedVoices;
    it->second.gain = gain;
  }
  void Stop(Voice voice) override {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.playing = false;
  }
  bool IsPlaying(Voice voice) const override {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.playing;
  }

  // The clip of `voice` has reached its end.
  void End(Voice voice) { voices.at(voice).playing = false; }
  // The map is sorted by voice number, so the result is in order of starting and can be compared
  // with a vector directly.
  std::vector<Voice> Playing() const {
    std::vector<Voice> out;
    for (auto& [v, s] : voices) {
      if (s.playing) out.push_back(v);
    }
    return out;
  }
  // The voice started most recently, whether or not it still plays; 0 before the first start.
  Voice Last() const { return next_ - 1; }

 private:
  Voice next_ = 1;
};

class AudioPlayerTest : public ::testing::Test {
 protected:
  AudioSource* NewSource(const std::string& clip, float volume = 1.0f) {
    GameObject* object = scene.CreateGameObject("Audio " + clip);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    return source;
  }

  // Members are destroyed in reverse order, so the player goes first, while the backend it refers
  // to and the scene with its sources still exist.
  Scene scene;
  RecordingBackend backend;
  AudioPlayer player{backend};
};

// The second Play starts a new voice and stops the old one: two entries in the map, only the
// latest playing.
TEST_F(AudioPlayerTest, PlayStartsOneVoiceAndTheNextPlayRestartsIt) {
  AudioSource* music = NewSource("bgm", 0.7f);
  music->loop = true;
  music->Play();
  ASSERT_EQ(backend.Playing().size(), 1u);
  auto first = backend.voices.at(backend.Last());
  EXPECT_EQ(first.clip, "bgm");
  EXPECT_FLOAT_EQ(first.gain, 0.7f);
  EXPECT_TRUE(first.loop);

  music->Play();
  EXPECT_EQ(backend.voices.size(), 2u);
  EXPECT_EQ(backend.Playing(), std::vector<AudioBackend::Voice>{backend.Last()});
}

// Volume and scale multiply: 0.8 * 0.5 gives each one-shot a gain of 0.4.
TEST_F(AudioPlayerTest, OneShotsOverlapEachOtherAndThePlayedClip) {
  AudioSource* tap = NewSource("plate_tap", 0.8f);
  tap->Play();
  tap->PlayOneShot("plate_tap", 0.5f);
  tap->PlayOneShot("plate_tap", 0.5f);
  player.Update();

  EXPECT_EQ(backend.Playing().size(), 3u);
  EXPECT_EQ(player.playingVoices(), 3);
  for (auto v : backend.Playing()) {
    // Voice 1 is the one from Play, at the full volume of 0.8, so the one-shot gain does not apply
    // to it.
    if (v == 1) continue;
    EXPECT_FLOAT_EQ(backend.voices.at(v).gain, 0.4f);
    EXPECT_FALSE(backend.voices.at(v).loop);
  }
}

TEST_F(AudioPlayerTest, StopSilencesEverythingOfThatSourceOnly) {
  AudioSource* tap = NewSource("plate_tap");
  AudioSource* music = NewSource("bgm");
  music->Play();
  AudioBackend::Voice musicVoice = backend.Last();
  tap->Play();
  tap->PlayOneShot("plate_tap");
  tap->PlayOneShot("plate_tap");

  tap->Stop();
  // Checked before Update on purpose: Stop reaches the backend at once and does not wait for the
  // next frame.
  EXPECT_EQ(backend.Playing(), std::vector<AudioBackend::Voice>{musicVoice});
  player.Update();
  EXPECT_EQ(player.playingVoices(), 1);
}

// One change to a source that has a played voice and a one-shot sounding, with the gains both must
// have after the next Update. The second gain is half the first, because the one-shot's scale of
// 0.5 stays with it.
struct FollowCase {
  const char* name;
  std::function<void(AudioSource&)> change;
  float playGain;     // the played voice after the change (volume 0.8)
  float oneShotGain;  // a one-shot played at scale 0.5
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class AudioPlayerFollowTest : public AudioPlayerTest,
                              public ::testing::WithParamInterface<FollowCase> {};

// With the volume lowered to 0.2, the played voice must go to 0.2 and the one-shot to 0.2 * 0.5 =
// 0.1, each in the voice already running and without a restart.
TEST_P(AudioPlayerFollowTest, VoicesFollowTheSourceAtTheNextUpdate) {
  AudioSource* source = NewSource("plate_place", 0.8f);
  source->Play();
  AudioBackend::Voice played = backend.Last();
  source->PlayOneShot("plate_place", 0.5f);
  AudioBackend::Voice shot = backend.Last();

  GetParam().change(*source);
  player.Update();

  EXPECT_FLOAT_EQ(backend.voices.at(played).gain, GetParam().playGain);
  EXPECT_FLOAT_EQ(backend.voices.at(shot).gain, GetParam().oneShotGain);
  // Muted or not, nothing stops: a muted sound goes on silently.
  EXPECT_TRUE(backend.IsPlaying(played));
  EXPECT_TRUE(backend.IsPlaying(shot));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AudioPlayerFollowTest,
    ::testing::Values(FollowCase{"Muted", [](AudioSource& s) { s.mute = true; }, 0.0f, 0.0f},
                      FollowCase{"MutedThenUnmuted",
                                 [](AudioSource& s) {
                                   s.mute = true;
                                   // Both switches fall between two updates, so the gains end
                                   // where they began, at 0.8 and 0.4.
                                   s.mute = false;
                                 },
                                 0.8f, 0.4f},
                      FollowCase{"VolumeLowered", [](AudioSource& s) { s.volume = 0.2f; }, 0.2f,
                                 0.1f},
                      FollowCase{"VolumeRaisedWhileMuted",
                                 [](AudioSource& s) {
                                   s.mute = true;
                                   // Mute wins over volume: both gains are 0 even at full volume.
                                   s.volume = 1.0f;
                                 },
                                 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

// A muted source must still start its voice, at gain 0. Were the start skipped, there would be
// nothing to hear after unmuting partway through the clip.
TEST_F(AudioPlayerTest, AMutedSourceStartsSilentAndIsHeardOnceUnmuted) {
  AudioSource* source = NewSource("win", 0.9f);
  source->mute = true;
  source->PlayOneShot("win");
  AudioBackend::Voice v = backend.Last();
  EXPECT_FLOAT_EQ(backend.voices.at(v).gain, 0.0f);
  EXPECT_TRUE(backend.IsPlaying(v));

  source->mute = false;
  player.Update();
  EXPECT_FLOAT_EQ(backend.voices.at(v).gain, 0.9f);
}

TEST_F(AudioPlayerTest, ADestroyedSourceFallsSilentAtTheNextUpdate) {
  AudioSource* source = NewSource("plate_trail");
  source->Play();
  source->PlayOneShot("plate_trail");
  scene.Destroy(source->gameObject());
  // Destroy only marks the object; it is really gone at the end of this step, and the Update after
  // it finds the source dead.
  scene.Step(1.0 / 60.0);

  player.Update();
  EXPECT_TRUE(backend.Playing().empty());
  EXPECT_EQ(player.playingVoices(), 0);
}

TEST_F(AudioPlayerTest, VoicesThatEndedAreForgottenAndNeverAdjusted) {
  AudioSource* source = NewSource("button");
  source->PlayOneShot("button");
  source->PlayOneShot("button");
  // Voice 1 is the first one-shot. The volume is changed next so that the following Update has a
  // new gain to hand out, which must reach voice 2 alone.
  backend.End(1);
  source->volume = 0.5f;

  player.Update();
  EXPECT_EQ(player.playingVoices(), 1);
  EXPECT_FLOAT_EQ(backend.voices.at(2).gain, 0.5f);
  player.Update();
  EXPECT_EQ(backend.gainsOnEndedVoices, 0);
}

// Gain is volume times scale times masterGain: 0.5 * 1 * 0.5 = 0.25 for voice 1 and 1.0 * 0.5 =
// 0.5 for voice 2.
TEST_F(AudioPlayerTest, MasterGainScalesEveryVoice) {
  AudioSource* a = NewSource("lose", 0.5f);
  AudioSource* b = NewSource("bgm", 1.0f);
  a->PlayOneShot("lose");
  b->Play();
  player.masterGain = 0.5f;
  player.Update();
  EXPECT_FLOAT_EQ(backend.voices.at(1).gain, 0.25f);
  EXPECT_FLOAT_EQ(backend.voices.at(2).gain, 0.5f);
}

// The backend answers 0 for both starts. The player must not keep that 0 as a voice, and neither
// Update nor Stop may stumble over a source that has none.
TEST_F(AudioPlayerTest, AClipTheBackendCannotPlayLeavesNothingBehind) {
  backend.refused.push_back("missing");
  AudioSource* source = NewSource("missing");
  source->Play();
  source->PlayOneShot("missing");
  player.Update();
  source->Stop();
  player.Update();
  EXPECT_TRUE(backend.voices.empty());
  EXPECT_EQ(player.playingVoices(), 0);
}

TEST_F(AudioPlayerTest, ThePlayerStopsItsVoicesWhenItGoes) {
  // Declared outside the block so that it outlives the player, whose destructor stops voices on
  // it, and can be examined afterwards.
  RecordingBackend own;
  {
    AudioPlayer scoped(own);
    AudioSource* source = NewSource("bgm");
    source->loop = true;
    source->Play();
    source->PlayOneShot("bgm");
    EXPECT_EQ(own.Playing().size(), 2u);
  }
  EXPECT_TRUE(own.Playing().empty());
  // A player that has gone no longer hears the sources.
  NewSource("win")->PlayOneShot("win");
  // The map counts every start, so a third entry would show that the dead player was still
  // listening.
  EXPECT_EQ(own.voices.size(), 2u);
}

}  // namespace
