/*
 * Drives the settings panel through its buttons and switches in a running game and checks what
 * reaches the level, the stored settings and the recorded events. A test sets up levels or a
 * key-value store, starts the fixture, opens the panel from the game screen's control and then
 * presses something. Checks made straight after a press cover what happens inside the click, while
 * those after Advance cover what follows over later frames. A Trace is created just before the
 * step under test, so its entries leave out the events of starting the game.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/board/Plate.h"
#include "game/level/LevelManager.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/ui/UiScenario.h"

using testing_support::GameFixture;
using testing_support::GameSetup;
using namespace ui_testing;

namespace {

engine::GameObject& Settings() { return *Ui().settingsPanel; }
game::SettingsPanel& Component() { return *Settings().GetComponent<game::SettingsPanel>(); }

// The settings control on the game screen.
void OpenSettings(GameFixture& f) {
  // Click shows the panel at once; the extra frame lets work that waits for a frame, such as start
  // hooks, run before the caller looks.
  f.scene().Find("SettingsButton")->GetComponent<engine::Button>()->Click();
  f.Frame();
}

// These read each button's own active flag, which can be true while the panel around it is hidden.
// The hard level test relies on that right after the second press.
bool RetryShown() { return Component().Retry->gameObject()->activeSelf(); }
bool GiveUpShown() { return Component().GiveUp->gameObject()->activeSelf(); }

// The three levels differ in their ids and stack colours. Starting at level 2, the one with id
// "2a", is expected to set isHardLevel; level 3 is expected to be ordinary.
std::vector<std::string> ThreeLevelsSecondHard() {
  return {OneTrayLevel("1", {1, 1}, {"Red"}), OneTrayLevel("2a", {1, 2}, {"Red"}),
          OneTrayLevel("3", {1, 3}, {"Red"})};
}

}  // namespace

TEST(SettingsPanelTest, GiveUpOnHardLevelsRetryOnOthers) {
  GameSetup setup;
  setup.levels = ThreeLevelsSecondHard();
  setup.startLevel = 2;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.levels().isHardLevel);
  EXPECT_TRUE(Ui().hardLevelPanel->activeSelf());
  Trace trace;
  OpenSettings(f);
  // The whole list is compared, so opening may record the button sound and nothing else.
  EXPECT_EQ(trace.entries, std::vector<std::string>{"sound:button"});
  EXPECT_TRUE(Settings().activeSelf()) << "the settings panel opening does not close itself";
  EXPECT_TRUE(GiveUpShown());
  EXPECT_FALSE(RetryShown());
  // Giving up asks once: the first press only brings up the question, and a new showing of the
  // panel asks again.
  EXPECT_FALSE(Component().giveUpQuestion->activeSelf());
  Component().GiveUp->Click();
  // Half a second is enough for a closing or a level change to show itself, so a first press that
  // wrongly did either would fail the next checks.
  f.Advance(0.5);
  EXPECT_TRUE(Settings().activeSelf());
  EXPECT_TRUE(Component().giveUpQuestion->activeSelf());
  EXPECT_TRUE(f.levels().isHardLevel) << "the first press does not skip";
  // Closing without giving up has to forget the first press; otherwise the press after reopening
  // would count as the second one and skip the level.
  Component().ResumeGame();
  f.Advance(0.5);
  OpenSettings(f);
  EXPECT_FALSE(Component().giveUpQuestion->activeSelf());
  Component().GiveUp->Click();
  f.Advance(0.5);
  EXPECT_TRUE(f.levels().isHardLevel) << "a new showing asks again";
  // The second press skips the hard level; the next one is ordinary.
  Component().GiveUp->Click();
  EXPECT_FALSE(Settings().activeSelf());
  // The buttons have already changed over with no frame in between, so the next showing starts
  // with the right one.
  EXPECT_TRUE(RetryShown());
  EXPECT_FALSE(GiveUpShown());
  f.Advance(0.5);
  EXPECT_FALSE(f.levels().isHardLevel);
  EXPECT_EQ(f.levels().GetCurrentLevelNumber(), 3);
  EXPECT_FALSE(Ui().hardLevelPanel->activeSelf());
  OpenSettings(f);
  EXPECT_TRUE(RetryShown());
  EXPECT_FALSE(GiveUpShown());
}

TEST(SettingsPanelTest, SwitchesShowTheStoredSettingsAndWriteChanges) {
  // Declared before the fixture so that it outlives it: the setup only holds a pointer to the
  // store, and locals are destroyed in reverse order.
  engine::MemoryKeyValueStore store;
  store.SetInt(game::AudioConstants::SoundKey, 0);
  GameSetup setup;
  setup.store = &store;
  GameFixture f(setup);
  f.Start();
  OpenSettings(f);
  EXPECT_FALSE(Component().toggleSFX->isOn());
  // Only the sound key was stored, so this also shows that a vibration setting with no stored
  // value starts as on.
  EXPECT_TRUE(Component().toggleHaptic->isOn());
  EXPECT_EQ(store.FindInt(game::AudioConstants::SoundKey), 0)
      << "showing the switches writes nothing";

  // Each click flips a switch and stores the result at once: sound goes from 0 to 1, vibration
  // from its default on to 0.
  Component().toggleSFX->Click();
  EXPECT_EQ(store.FindInt(game::AudioConstants::SoundKey), 1);
  EXPECT_TRUE(game::AudioManager::IsSoundEnabled());
  Component().toggleHaptic->Click();
  EXPECT_EQ(store.FindInt(game::AudioConstants::HapticKey), 0);
  EXPECT_FALSE(game::AudioManager::IsHapticEnabled());
  // The effects are heard again at once.
  bool muted = true;
  // muted starts as true, so the test also fails if no one-shot sound is played at all. The
  // listener refers to this local and is removed before the function ends.
  int id = engine::AudioSource::AddListener(
      [&](const engine::AudioSource&, const engine::AudioEvent& e) {
        if (e.kind == engine::AudioEvent::Kind::PlayOneShot) muted = e.mute;
      });
  Ui().SettingsButtonSound();
  engine::AudioSource::RemoveListener(id);
  EXPECT_FALSE(muted);
}

// A panel shown in the middle of a frame (the front-end's touch on the settings control) is drawn
// at that frame's end, before any start hook of its own runs: the switches must show the stored
// settings from the moment the panel is shown.
TEST(SettingsPanelTest, SwitchesShowTheStoredSettingsFromTheMomentThePanelIsShown) {
  struct Case {
    const char* what;
    int sound, haptic;
  };
  const Case cases[] = {{"both off", 0, 0}, {"sound off", 0, 1}, {"vibration off", 1, 0}};
  // Each case gets its own store and fixture, so no setting carries over to the next. For "sound
  // off" the stored pair is 0 and 1, so the sound switch must show off and the vibration switch
  // on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::MemoryKeyValueStore store;
    store.SetInt(game::AudioConstants::SoundKey, c.sound);
    store.SetInt(game::AudioConstants::HapticKey, c.haptic);
    GameSetup setup;
    setup.store = &store;
    GameFixture f(setup);
    f.Start();
    f.Advance(0.5);
    // Clicked directly instead of through OpenSettings, whose extra frame would let a start hook
    // set the switches and hide a late update.
    f.scene().Find("SettingsButton")->GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(Settings().activeSelf());
    EXPECT_EQ(Component().toggleSFX->isOn(), c.sound == 1);
    EXPECT_EQ(Component().toggleHaptic->isOn(), c.haptic == 1);
    // Closed and opened again, it still shows them, and showing them stored nothing.
    Component().ResumeGame();
    f.Advance(0.5);
    OpenSettings(f);
    EXPECT_EQ(Component().toggleSFX->isOn(), c.sound == 1);
    EXPECT_EQ(Component().toggleHaptic->isOn(), c.haptic == 1);
    EXPECT_EQ(store.FindInt(game::AudioConstants::SoundKey), c.sound);
    EXPECT_EQ(store.FindInt(game::AudioConstants::HapticKey), c.haptic);
  }
}

TEST(SettingsPanelTest, ReplayPlaysTheSoundClearsTheBoardThenReloadsAndHides) {
  GameSetup setup;
  setup.levels = ThreeLevelsSecondHard();
  setup.startLevel = 1;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Settle());
  OpenSettings(f);
  f.Advance(0.5);
  Trace trace;
  Component().Retry->Click();
  EXPECT_FALSE(Settings().activeSelf());
  EXPECT_TRUE(f.levels().replayGame) << "the reload was asked for";
  // Find gives the position of an entry, and a negative number if it is missing. Once the sound is
  // known to be present, the two comparisons prove that the restart and the reset were recorded
  // too, and in that order, for example at 0, 1 and 2.
  int sound = trace.Find("sound:button");
  ASSERT_GE(sound, 0);
  EXPECT_GT(trace.Find("ActionRestartGame"), sound);
  EXPECT_GT(trace.Find("ActionGameReset"), trace.Find("ActionRestartGame"));
  f.Advance(0.5);
  // The click only asks for the reload, so the start of the level is looked for after some time
  // has passed.
  EXPECT_GE(trace.Find("ActionStartGame"), 0);
  EXPECT_EQ(f.levels().GetCurrentLevelNumber(), 1);
}

TEST(SettingsPanelTest, ResumeHidesThePanelAndLeavesTheLevelAsItIs) {
  GameSetup setup;
  setup.levels = ThreeLevelsSecondHard();
  setup.startLevel = 3;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Settle());
  OpenSettings(f);
  f.Advance(0.5);
  EXPECT_FALSE(BoardInputOn());
  Trace trace;
  f.scene().Find("ResumeButton")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(trace.entries, (std::vector<std::string>{"sound:button", "ActionResumeGame"}));
  // The panel is hidden and input is back within the click, with no closing animation to wait for.
  EXPECT_FALSE(Settings().activeSelf());
  EXPECT_TRUE(BoardInputOn());
  f.Advance(0.5);
  // Still the same two entries: no restart or reset followed later.
  EXPECT_EQ(trace.entries.size(), 2u);
  // Level 3 was built with two stacks, and both must still be there.
  EXPECT_TRUE(f.stack(0) && f.stack(1));
}
