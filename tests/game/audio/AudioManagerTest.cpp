/*
 * Checks the audio manager's stored switches, its playing of configured sounds and the vibration
 * that goes with them. A test configures a manager in the scene, fetches it through Instance,
 * which sets it up on first use, and then plays sounds. What happened is read from three places:
 * audio events caught by a listener, impulses kept by the recording haptics, and values in a
 * memory store installed as the game's storage.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/Services.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/audio/AudioManager.h"

using game::AudioManager;
using game::Haptics;
using game::SoundNames;

namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  // Services, storage and audio listeners are shared by the whole process, so each test starts by
  // putting its own in place. The impulse checks count from an empty list.
  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    engine::Services::Reset();
    engine::Storage::Install(&store);
    listener = engine::AudioSource::AddListener(
        [this](const engine::AudioSource&, const engine::AudioEvent& e) { heard.push_back(e); });
  }
  // The listener captures this fixture and the storage points at its store, so both are withdrawn
  // before the members are destroyed.
  void TearDown() override {
    engine::AudioSource::RemoveListener(listener);
    engine::Storage::Install(nullptr);
  }

  // A scene with an audio manager configured like the game's (tap: light impulse), not yet used.
  AudioManager* Configure(std::vector<game::Sound> sounds) {
    auto* manager = scene.CreateGameObject("Audio")->AddComponent<AudioManager>();
    manager->Sounds = std::move(sounds);
    return manager;
  }
  const std::vector<engine::HapticImpulse>& impulses() {
    return engine::Services::Recording().haptics.impulses();
  }

  // Declared before the scene, and so destroyed after it.
  engine::MemoryKeyValueStore store;
  engine::Scene scene;
  std::vector<engine::AudioEvent> heard;
  int listener = 0;
};

}  // namespace

TEST_F(AudioManagerTest, FreshInstallReadsEverySwitchOnAndStoresNothing) {
  Configure({{SoundNames::PlateTap, Haptics::Light, "tap", {}}});
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(AudioManager::IsMusicEnabled());
  EXPECT_TRUE(AudioManager::IsSoundEnabled());
  EXPECT_TRUE(AudioManager::IsHapticEnabled());
  EXPECT_TRUE(store.Keys().empty());
  // One source per configured entry, made once.
  EXPECT_EQ(audio->gameObject()->GetComponents<engine::AudioSource>().size(), 1u);
  // A second call must return the same manager without adding another set of sources.
  EXPECT_EQ(AudioManager::Instance(), audio);
  EXPECT_EQ(audio->gameObject()->GetComponents<engine::AudioSource>().size(), 1u);
}

TEST_F(AudioManagerTest, OnlyAStoredOneIsOn) {
  // No manager exists in this test: the static call reads the store each time, so a value changed
  // between calls is seen at once.
  for (auto [stored, on] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
    store.SetInt("SoundDataKey", stored);
    EXPECT_EQ(AudioManager::IsSoundEnabled(), on) << stored;
  }
}

TEST_F(AudioManagerTest, MutingEffectsKeepsTheirVibration) {
  Configure({{SoundNames::BGM, Haptics::None, "music", {}},
             {SoundNames::PlateTap, Haptics::Light, "tap", {}}});
  AudioManager* audio = AudioManager::Instance();
  audio->PlayBGM(SoundNames::BGM);
  audio->SetSoundEnable(false);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store.GetInt("SoundDataKey", -1), 0);
  EXPECT_GE(store.flushCount(), 1);
  audio->PlayOneShot(SoundNames::PlateTap);
  ASSERT_FALSE(heard.empty());
  // A muted one-shot is still reported, with its mute flag set, so silence shows up as a flag and
  // not as a missing event.
  EXPECT_TRUE(heard.back().mute);
  EXPECT_FALSE(audio->Sounds[0].Source->mute) << "the music is not an effect";
  EXPECT_EQ(impulses(), std::vector<engine::HapticImpulse>{engine::HapticImpulse::Light});

  audio->SetHapticEnable(false);
  EXPECT_EQ(store.GetInt("HapticDataKey", -1), 0);
  audio->SetSoundEnable(true);
  audio->PlayOneShot(SoundNames::PlateTap);
  EXPECT_FALSE(heard.back().mute);
  // Still the one impulse from the first tap.
  EXPECT_EQ(impulses().size(), 1u) << "vibration off: the sound plays, nothing vibrates";
}

TEST_F(AudioManagerTest, OneShotsOverlapAndTheFirstOfTwoEntriesIsUsed) {
  // Two entries share a name but differ in clip and haptic, so the clip "first" and two Medium
  // impulses show which entry was used.
  Configure({{SoundNames::PlateTap, Haptics::Medium, "first", {}},
             {SoundNames::PlateTap, Haptics::High, "second", {}}});
  AudioManager* audio = AudioManager::Instance();
  audio->PlayOneShot(SoundNames::PlateTap, 0.4f);
  audio->PlayOneShot(SoundNames::PlateTap, 0.4f);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].clip, "first");
  EXPECT_FLOAT_EQ(heard[1].volume, 0.4f);
  // Both shots count on the one source, so the second did not cut off the first.
  EXPECT_EQ(audio->Sounds[0].Source->oneShotCount(), 2);
  EXPECT_EQ(impulses(), (std::vector<engine::HapticImpulse>{engine::HapticImpulse::Medium,
                                                            engine::HapticImpulse::Medium}));
}

TEST_F(AudioManagerTest, AnUnconfiguredSoundWarnsWithItsName) {
  engine::RecordingLogSink log;
  Configure({{SoundNames::PlateTap, Haptics::Light, "tap", {}}});
  AudioManager* audio = AudioManager::Instance();
  // Both ways of playing warn, in call order, and neither leaves an event or an impulse behind.
  audio->PlayOneShot(SoundNames::TargetFill);
  audio->Play(SoundNames::PlateTrail);
  audio->Stop(SoundNames::Win);  // silently ignored
  EXPECT_EQ(
      log.Of(engine::LogLevel::Warning),
      (std::vector<std::string>{"Sound not found! TargetFill", "Sound not found! PlateTrail"}));
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(impulses().empty());
}

TEST_F(AudioManagerTest, AHapticValueOutsideTheEnumerationIsAnArgumentError) {
  Configure({});
  AudioManager* audio = AudioManager::Instance();
  EXPECT_NO_THROW(audio->PlayHaptic(Haptics::None));
  // Caught by hand instead of with EXPECT_THROW, so that the message can be compared too.
  try {
    audio->PlayHaptic(static_cast<Haptics>(7));
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "haptic");
  }
}

TEST_F(AudioManagerTest, ADestroyedManagerIsFoundAndInitialisedAgain) {
  AudioManager* first = Configure({{SoundNames::Button, Haptics::Light, "button", {}}});
  ASSERT_EQ(AudioManager::Instance(), first);
  engine::Destroy(first->gameObject());
  // The step completes the destruction before a second manager is made. Instance must then drop
  // the first one and set up the new one.
  scene.Step(1.0 / 60.0);
  AudioManager* second = Configure({{SoundNames::Button, Haptics::Light, "button", {}}});
  EXPECT_EQ(AudioManager::Instance(), second);
  EXPECT_TRUE(second->initialized());
}
