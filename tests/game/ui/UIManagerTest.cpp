#include <gtest/gtest.h>

#include "engine/storage/JsonValue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/Plate.h"
#include "game/content/StringKeys.h"
#include "game/content/Strings.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/level/LevelManager.h"
#include "game/progress/UserProfileConstant.h"
#include "game/progress/UserProgressModel.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/ui/UiScenario.h"

using testing_support::GameFixture;
using testing_support::GameSetup;
using namespace ui_testing;

namespace {

engine::Button* ButtonIn(engine::GameObject& panel, const std::string& name) {
  engine::Transform* t = panel.FindChild("Window/" + name);
  return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

engine::Json StoredProgress(engine::KeyValueStore& store) {
  return engine::Json::parse(
      store.FindString(game::UserProfileConstant::KeyUserProgress).value_or("{}"));
}

// Three plates of one colour per stack; three docks on level 2 (two regular, the last held back).
std::vector<std::string> LossLevels() {
  using game::ColorType;
  return {OneTrayLevel("1", {1, 1}, {"Red"}),
          OneTrayLevel("2",
                       {static_cast<int>(ColorType::Green), static_cast<int>(ColorType::Blue),
                        static_cast<int>(ColorType::Yellow), static_cast<int>(ColorType::Red)},
                       {"Red"})};
}

}  // namespace

TEST(UIManagerTest, PanelScaleFollowsTheScreenAspect) {
  struct Case {
    int width, height;
    float scale;
  };
  // 0.45 is narrower than 9:16; exactly 9:16 and a 3:4 tablet are not.
  for (Case c : {Case{1080, 2400, 0.93f}, Case{1080, 1920, 1.0f}, Case{1536, 2048, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    GameSetup setup;
    setup.screenWidth = c.width;
    setup.screenHeight = c.height;
    GameFixture f(setup);
    f.Start();
    EXPECT_EQ(Ui().panelScale, glm::vec3(c.scale));
    // An open panel stands at that scale; its close animation starts from full size.
    PressBack(f);
    f.Advance(0.5);
    EXPECT_EQ(WindowScale(*Ui().exitPanel), glm::vec3(c.scale));
    Ui().exitPanel->GetComponent<game::PanelAnimation>()->ClosePanel();
    EXPECT_EQ(WindowScale(*Ui().exitPanel), glm::vec3(1.0f));
  }
}

TEST(UIManagerTest, BackKeyShowsTheExitPanelAndNeverHidesIt) {
  GameFixture f;
  f.Start();
  f.Advance(0.5);
  EXPECT_FALSE(Ui().exitPanel->activeSelf());
  PressBack(f);
  EXPECT_TRUE(Ui().exitPanel->activeSelf());
  EXPECT_FALSE(BoardInputOn());
  f.Advance(0.5);
  PressBack(f);
  f.Advance(0.5);
  EXPECT_TRUE(Ui().exitPanel->activeSelf());
  EXPECT_EQ(WindowScale(*Ui().exitPanel), Ui().panelScale)
      << "a second press does not restart the opening";
  // Its own control closes it, and the board takes taps again.
  ButtonIn(*Ui().exitPanel, "ContinueButton")->Click();
  f.Advance(0.35);
  EXPECT_FALSE(Ui().exitPanel->activeSelf());
  EXPECT_TRUE(BoardInputOn());
}

// The exit panel's Quit is the game's quit operation: the button sound, the reminders set afresh,
// the application asked to quit; the progress stored stays as it was.
TEST(UIManagerTest, QuitOnTheExitPanelSetsTheRemindersAndAsksToQuit) {
  GameSetup setup;
  setup.startLevel = 3;
  GameFixture f(setup);
  f.Start();
  f.Advance(0.5);
  const auto progress = f.memoryStore().FindString(game::UserProfileConstant::KeyUserProgress);
  PressBack(f);
  f.Advance(0.5);
  Trace trace;
  const std::size_t callsBefore = f.services().notifications.calls().size();
  ASSERT_NE(ButtonIn(*Ui().exitPanel, "QuitButton"), nullptr);
  ASSERT_FALSE(f.services().application.quitRequested());
  ButtonIn(*Ui().exitPanel, "QuitButton")->Click();
  EXPECT_EQ(trace.Count("sound:button"), 1);
  EXPECT_TRUE(f.services().application.quitRequested());
  EXPECT_GT(f.services().notifications.calls().size(), callsBefore);
  EXPECT_EQ(f.services().notifications.Scheduled().size(), 3u) << "one per configured delay";
  EXPECT_EQ(f.memoryStore().FindString(game::UserProfileConstant::KeyUserProgress), progress);
  // Beside it, Continue still only closes the panel.
  EXPECT_NE(ButtonIn(*Ui().exitPanel, "ContinueButton"), nullptr);
}

TEST(UIManagerTest, MilestonesByLevelEachWithItsOwnIconCaptionAndFlag) {
  struct Case {
    int level;
    const char* icon;
    const char* caption;
    const char* flag;
    const char* description;
  };
  const Case cases[] = {
      {8, "MysteryPlate", "神秘盘子解锁！", "_mysteryPlateUnlocked", game::keys::kMysteryPlateText},
      {20, "MysteryTray", "神秘盘子解锁！", "_mysteryTrayUnlocked", game::keys::kMysteryTrayText},
      {25, "TwinPlate", "Twin Plate unlocked!", "_twinPlateUnlocked", game::keys::kTwinPlateText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameSetup setup;
    setup.startLevel = c.level;
    GameFixture f(setup);
    f.Start();
    EXPECT_TRUE(Ui().milestonePanel->activeSelf());
    EXPECT_EQ(Ui().milestoneIcon->sprite, c.icon);
    EXPECT_EQ(Ui().milestoneText->text, c.caption);
    // One sentence on what the new piece does, its own for each milestone.
    EXPECT_EQ(Ui().milestoneDescription->text, game::Strings::Get(c.description));
    EXPECT_NE(Ui().milestoneDescription->text.find("。"), std::string::npos)
        << Ui().milestoneDescription->text;
    // Saved at once, and only this row's flag.
    auto stored = StoredProgress(f.memoryStore());
    for (const char* flag :
         {"_mysteryPlateUnlocked", "_mysteryTrayUnlocked", "_twinPlateUnlocked"}) {
      EXPECT_EQ(stored[flag].get<bool>(), std::string(flag) == c.flag) << flag;
    }
  }
  for (int level : {7, 9, 21}) {
    GameSetup setup;
    setup.startLevel = level;
    GameFixture f(setup);
    f.Start();
    EXPECT_FALSE(Ui().milestonePanel->activeSelf()) << level;
  }
}

TEST(UIManagerTest, MilestoneIsShownOnceAcrossReplaysAndRuns) {
  engine::MemoryKeyValueStore store;
  {
    GameSetup setup;
    setup.store = &store;
    setup.startLevel = 8;
    GameFixture f(setup);
    f.Start();
    ASSERT_TRUE(Ui().milestonePanel->activeSelf());
    ButtonIn(*Ui().milestonePanel, "ContinueButton")->Click();
    f.Advance(0.5);
    ASSERT_FALSE(Ui().milestonePanel->activeSelf());
    Ui().ReplayCallback();
    f.Advance(0.5);
    EXPECT_EQ(f.levels().GetCurrentLevelNumber(), 8);
    EXPECT_FALSE(Ui().milestonePanel->activeSelf()) << "a replay of level 8 finds the flag set";
  }
  // A new run of the app on the same device: the record comes back from the store.
  GameSetup again;
  again.store = &store;
  GameFixture f(again);
  f.Start();
  f.Advance(0.5);
  EXPECT_EQ(f.levels().GetCurrentLevelNumber(), 8);
  EXPECT_FALSE(Ui().milestonePanel->activeSelf());
}

TEST(UIManagerTest, MilestoneCountsHardLevelsSoItOpensOnTheLevelShownAsSeven) {
  engine::MemoryKeyValueStore store;
  // One hard level won before: the current level is 8, the number shown is 7.
  engine::Json progress = {{"_currentLevel", 8},
                           {"_currentLevelWithoutHardCount", 7},
                           {"_tutorialProgress", 100},
                           {"_levelProgressList", engine::Json::array()},
                           {"_mysteryPlateUnlocked", false},
                           {"_mysteryTrayUnlocked", false},
                           {"_twinPlateUnlocked", false}};
  store.SetString(game::UserProfileConstant::KeyUserProgress, progress.dump());
  GameSetup setup;
  setup.store = &store;
  GameFixture f(setup);
  f.Start();
  EXPECT_EQ(f.levels().levelText->text, "关卡 7");
  EXPECT_TRUE(Ui().milestonePanel->activeSelf());
  EXPECT_EQ(Ui().milestoneIcon->sprite, "MysteryPlate");
}

TEST(UIManagerTest, LossShowsTheLosePanelWithItsSoundOneSecondLater) {
  GameSetup setup;
  setup.levels = LossLevels();
  setup.startLevel = 2;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Settle());
  Trace trace;
  // Two colours fill the regular docks; the third can only go into the last dock: lost at once.
  ASSERT_TRUE(f.Hit(0));
  ASSERT_TRUE(f.Hit(1));
  ASSERT_EQ(trace.Count("ActionGameLose"), 0);
  ASSERT_TRUE(f.Hit(2));
  ASSERT_EQ(trace.Count("ActionGameLose"), 1);
  f.Advance(0.95);
  EXPECT_FALSE(Ui().gameLosePanel->activeSelf());
  EXPECT_EQ(trace.Count("sound:lose"), 0);
  f.Advance(0.1);
  EXPECT_TRUE(Ui().gameLosePanel->activeSelf());
  EXPECT_EQ(trace.Count("sound:lose"), 1);
  EXPECT_FALSE(BoardInputOn());
}

// Each way off the lost level within the lose panel's delay: the panel and its sound never come,
// and the level that follows is playable.
TEST(UIManagerTest, LeavingTheLostLevelBeforeItsPanelOpensCancelsThePanel) {
  struct Case {
    const char* how;
    void (*leave)(GameFixture&);
    int levelAfter;
  };
  const Case cases[] = {
      {"retry from the settings panel",
       [](GameFixture& f) {
         f.scene().Find("SettingsButton")->GetComponent<engine::Button>()->Click();
         f.Frame();
         Ui().settingsPanel->GetComponent<game::SettingsPanel>()->Retry->Click();
       },
       2},
      {"skip", [](GameFixture& f) { f.levels().SkipLevel(); }, 3},
      {"next level",
       [](GameFixture& f) {
         f.levels().RemoveItems();
         f.levels().LoadNewLevel();
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GameSetup setup;
    setup.levels = LossLevels();
    setup.levels.push_back(OneTrayLevel("3", {1, 1}, {"Red"}));
    setup.startLevel = 2;
    GameFixture f(setup);
    f.Start();
    ASSERT_TRUE(f.Settle());
    for (int i = 0; i < 3; ++i) f.Hit(i);
    ASSERT_TRUE(f.core().isGameOver);
    Trace trace;
    f.Advance(0.5);
    c.leave(f);
    f.Advance(1.5);
    EXPECT_FALSE(Ui().gameLosePanel->activeSelf());
    EXPECT_EQ(trace.Count("sound:lose"), 0);
    EXPECT_FALSE(f.core().isGameOver);
    EXPECT_EQ(f.levels().GetCurrentLevelNumber(), c.levelAfter);
    EXPECT_TRUE(BoardInputOn());
  }
}

TEST(UIManagerTest, ReplayFromTheLosePanelClearsTheBoardBeforeTheReload) {
  GameSetup setup;
  setup.levels = LossLevels();
  setup.startLevel = 2;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Settle());
  for (int i = 0; i < 3; ++i) f.Hit(i);
  f.Advance(1.5);
  ASSERT_TRUE(Ui().gameLosePanel->activeSelf());
  Trace trace;
  engine::Button* replay = ButtonIn(*Ui().gameLosePanel, "ReplayButton");
  replay->Click();
  replay->Click();  // a second tap while the panel closes starts nothing
  EXPECT_EQ(trace.Count("ActionRestartGame"), 1);
  EXPECT_EQ(trace.Count("sound:button"), 1);
  int sound = trace.Find("sound:button");
  int restart = trace.Find("ActionRestartGame");
  int reset = trace.Find("ActionGameReset");
  ASSERT_GE(sound, 0);
  EXPECT_GT(restart, sound);
  EXPECT_GT(reset, restart);
  EXPECT_EQ(trace.Find("ActionStartGame"), -1) << "the rebuild waits 0.01 s";
  EXPECT_TRUE(Ui().gameLosePanel->activeSelf())
      << "the replay itself hides no panel; the panel's close does";
  f.Advance(0.5);
  EXPECT_GT(trace.Find("ActionStartGame"), reset);
  EXPECT_FALSE(Ui().gameLosePanel->activeSelf());
  EXPECT_TRUE(BoardInputOn());
  EXPECT_FALSE(f.core().isGameOver);
  // The same layout again, every stack back on the board.
  ASSERT_EQ(f.levels().levelInfo->allPlates.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(f.stack(i), nullptr);
    EXPECT_FALSE(f.stack(i)->isClicked) << i;
  }
}

TEST(UIManagerTest, WinShowsTheWinPanelWithItsSound) {
  GameSetup setup;
  setup.levels = {OneTrayLevel("1", {1, 1}, {"Red"}), OneTrayLevel("2", {1, 2}, {"Red"})};
  setup.startLevel = 2;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Settle());
  Trace trace;
  ASSERT_TRUE(f.Hit(0));
  ASSERT_TRUE(f.Settle());
  int win = trace.Find("ActionGameWin");
  ASSERT_GT(win, trace.Find("ActionGameComplete"));
  EXPECT_EQ(trace.Find("sound:win"), win + 1);
  EXPECT_EQ(trace.Count("sound:win"), 1);
  EXPECT_TRUE(Ui().gameWinPanel->activeSelf());
  EXPECT_FALSE(Ui().gameLosePanel->activeSelf());
  EXPECT_FALSE(BoardInputOn());
  // Its control builds the next level once, however often it is tapped while the panel closes.
  trace.Clear();
  engine::Button* next = ButtonIn(*Ui().gameWinPanel, "NextButton");
  next->Click();
  next->Click();
  f.Advance(0.5);
  EXPECT_EQ(trace.Count("ActionStartGame"), 1);
  EXPECT_FALSE(Ui().gameWinPanel->activeSelf());
  EXPECT_TRUE(BoardInputOn());
}
