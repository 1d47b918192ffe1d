/*
 * Plays scripts on the simulator inside the test process and checks the records it leaves behind.
 * SimRun takes level texts, or uses the bundled levels when given none, and its Run executes a
 * script. After that, the events, sounds, panels, reports and store writes can be looked up by
 * position, and the final state shows the board. Most tests compare positions in the record list
 * to prove an order, or times to prove a delay. Small crafted levels keep stack indices and
 * outcomes known in advance.
 */
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/scene/GameContent.h"
#include "tests/platform/headless/SimTestSupport.h"
#include "tests/support/GameFixture.h"

using sim_test::SimRun;
using testing_support::GameFixture;

namespace {

// One tray of four stacks of three plates: two Red, two Blue; targets Red then Blue, two stacks
// each.
std::string TwoTargetLevel(const std::string& name = "1") {
  return GameFixture::LevelJson(name, 3, 2, {{0, 0, 0}}, {{1}, {1}, {3}, {3}}, {"Red", "Blue"});
}

// Stacks of colours no target asks for fill the three unlocked docks; the third one is the reserve.
std::string LosingLevel() {
  return GameFixture::LevelJson("1", 3, 1, {{0, 0, 0}}, {{2}, {4}, {5}, {1}}, {"Red"});
}

// An unreadable solution fails the test but still returns an empty script, since a fatal assertion
// cannot be used in a function that returns a value.
std::string ReadSolution(int n) {
  auto text = game::ReadTextFile(game::GameContent::DefaultAssetsDir() + "/levels/solutions/" +
                                 std::to_string(n) + ".sim");
  EXPECT_TRUE(text.has_value());
  return text.value_or("");
}

// Returns the first position at or after from, or -1 if the name is absent. Passing the position
// of an earlier event as from shows that one event follows another.
int Position(const std::vector<std::string>& names, const std::string& name, int from = 0) {
  for (int i = from; i < static_cast<int>(names.size()); ++i) {
    if (names[i] == name) return i;
  }
  return -1;
}

}  // namespace

TEST(SimulatorTest, ABundledLevelPlayedToAWin) {
  SimRun run;
  run.Run(ReadSolution(1));
  auto events = run.Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "ActionStartGame");
  int complete = Position(events, "ActionGameComplete");
  int reset = Position(events, "ActionGameReset", complete);
  // The start event holds position 0, so completion can come at 1 at the earliest.
  ASSERT_GE(complete, 1);
  ASSERT_GT(reset, complete);
  EXPECT_EQ(events.back(), "ActionGameWin");
  EXPECT_EQ(Position(events, "ActionGameLose"), -1);
  // The level-finished report follows the completion; the win panel the win.
  int completeRecord = run.IndexOf("event", "name", "ActionGameComplete");
  int finished = run.IndexOf("analytics", "report", "levelFinished");
  int winRecord = run.IndexOf("event", "name", "ActionGameWin");
  int panel = run.IndexOf("panel", "name", "GameWinPanel");
  ASSERT_GE(finished, 0);
  EXPECT_GT(finished, completeRecord);
  EXPECT_EQ(run.records()[finished]["completed"], true);
  EXPECT_EQ(run.records()[finished]["level"], "1");
  EXPECT_GT(panel, winRecord);
  EXPECT_EQ(run.records()[panel]["shown"], true);
  EXPECT_GE(run.IndexOf("sound", "clip", "win"), 0);
  const auto& state = run.state();
  EXPECT_EQ(state["result"], "won");
  // The result is dated by the completion event, not by the win event that comes after the board
  // reset.
  EXPECT_EQ(state["resultAt"], run.records()[completeRecord]["t"]);
  EXPECT_EQ(state["level"]["file"], 1);
  EXPECT_TRUE(state["targets"].empty());
  for (const auto& s : state["stacks"]) EXPECT_TRUE(s["played"].get<bool>()) << s.dump();
  // The state carries the progress as JSON text inside a string, so it has to be parsed a second
  // time.
  auto progress = engine::Json::parse(state["progress"].get<std::string>());
  EXPECT_EQ(progress["_currentLevel"], 2);
  // The progress was written, and flushed, as it changed.
  int write = run.IndexOf("store", "key", "UserProgressData");
  ASSERT_GE(write, 0);
  // The flush must be the very next record, so nothing else happens between the write and the
  // moment it is made durable.
  EXPECT_EQ(run.records()[write + 1]["op"], "Flush");
}

// Two flushes for one win let a kill between them keep the shown level number one ahead for good.
TEST(SimulatorTest, AWinStoresBothLevelCountersInOneFlushedWrite) {
  SimRun run;
  run.Run(ReadSolution(1));
  std::vector<engine::Json> written;
  for (const auto& r : run.Of("store")) {
    // Flushes are store records too, so only the writes of the progress key are collected.
    if (r["op"] == "SetString" && r["key"] == "UserProgressData")
      written.push_back(engine::Json::parse(r["value"].get<std::string>()));
  }
  // With a single write, both counters below necessarily come from the same stored text. A second
  // write would mean that one of them could be saved without the other.
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0]["_currentLevel"], 2);
  EXPECT_EQ(written[0]["_currentLevelWithoutHardCount"], 2);
}

TEST(SimulatorTest, ACraftedLevelLostByFillingTheDocks) {
  SimRun run({LosingLevel()});
  // The wait of 2 seconds is there for the lose panel, which comes one second after the loss; a
  // shorter run could end before it.
  run.Run("settle\nhit 0\nsettle\nhit 1\nsettle\nhit 2\nwait 2\n");
  auto events = run.Events();
  EXPECT_EQ(events.front(), "ActionStartGame");
  EXPECT_EQ(events.back(), "ActionGameLose");
  EXPECT_EQ(Position(events, "ActionGameWin"), -1);
  EXPECT_EQ(Position(events, "ActionGameComplete"), -1);
  int lose = run.IndexOf("event", "name", "ActionGameLose");
  int finished = run.IndexOf("analytics", "report", "levelFinished");
  ASSERT_GT(finished, lose);
  EXPECT_EQ(run.records()[finished]["completed"], false);
  // The lose panel and its sound come one second after the loss.
  int panel = run.IndexOf("panel", "name", "GameLosePanel");
  ASSERT_GT(panel, lose);
  // The tolerance of 0.02 is slightly more than one frame of 1/60 second.
  EXPECT_NEAR(run.records()[panel]["t"].get<double>() - run.records()[lose]["t"].get<double>(), 1.0,
              0.02);
  const auto& state = run.state();
  EXPECT_EQ(state["result"], "lost");
  EXPECT_EQ(state["docks"][0]["color"], "Green");
  // A dock has five places, and the three green plates occupy the last three of them.
  EXPECT_EQ(state["docks"][0]["places"].dump(), R"([null,null,"Green","Green","Green"])");
  // The fourth dock is locked, which is why three unwanted stacks are enough to lose.
  EXPECT_EQ(state["docks"][3]["locked"], true);
  // The red stack, the only one the target wanted, was not played, so its target is still open
  // below.
  EXPECT_EQ(state["stacks"][3]["played"], false);
  EXPECT_EQ(state["targets"].size(), 1u);
}

TEST(SimulatorTest, TapAndHitPlayTheStackTheyName) {
  SimRun run({TwoTargetLevel()});
  run.Run("settle\ntap 0\nsettle\nhit 2\nsettle\n");
  const auto& stacks = run.state()["stacks"];
  ASSERT_EQ(stacks.size(), 4u);
  EXPECT_EQ(stacks[0]["played"], true);
  EXPECT_EQ(stacks[1]["played"], false);
  EXPECT_EQ(stacks[1]["plates"], 3);
  EXPECT_EQ(stacks[2]["played"], true);
  EXPECT_EQ(stacks[2]["color"], "Blue");
  EXPECT_EQ(run.Of("sound").empty(), false);
  // Red wants two stacks, six plates in all. The tap on stack 0 brought three, and the blue stack
  // adds nothing to this target.
  EXPECT_EQ(run.state()["targets"][0]["filled"], 3);
}

// A first run of the same level is used just to measure where stack 1 appears on the screen. The
// layout is the same in the second run, so the coordinates still fit there.
TEST(SimulatorTest, TouchAndLiftAtAStacksPositionPlayIt) {
  glm::vec2 at;
  {
    SimRun probe({TwoTargetLevel()});
    probe.Run("settle\n");
    auto& game = probe.simulator->game();
    // Read after the settle, when the stack has come to rest at the place where the second run
    // will touch it.
    at = game.runner().ScreenPositionOf(*game.runner().stacks().StandingAt(1));
  }
  SimRun run({TwoTargetLevel()});
  // The coordinates go into the script as decimal text; the touch action accepts fractions of a
  // pixel.
  run.Run("settle\ntouch " + std::to_string(at.x) + " " + std::to_string(at.y) +
          "\nlift\nsettle\n");
  EXPECT_EQ(run.state()["stacks"][1]["played"], true);
  EXPECT_EQ(run.state()["stacks"][0]["played"], false);
  // Touching empty sky plays nothing.
  SimRun sky({TwoTargetLevel()});
  sky.Run("settle\ntouch 5 5\nlift\nsettle\n");
  for (const auto& s : sky.state()["stacks"]) EXPECT_EQ(s["played"], false);
}

TEST(SimulatorTest, WaitAdvancesGameTimeAndEveryRecordCarriesIt) {
  SimRun run({TwoTargetLevel()});
  run.Run("wait 0.5\nwait 0\n");
  // The first frame of 1/60 second plus the wait of 0.5 gives 0.5167, shown as 0.517. The wait of
  // 0 adds nothing.
  EXPECT_NEAR(run.state()["t"].get<double>(), 0.517, 0.001);
  auto actions = run.Of("action");
  ASSERT_EQ(actions.size(), 2u);
  // An action record carries the time at which the action starts, so the wait is stamped 0.017 and
  // not with its end.
  EXPECT_EQ(actions[0].dump(),
            R"({"type":"action","t":0.017,"line":1,"action":"wait","seconds":0.5})");
  EXPECT_NEAR(actions[1]["t"].get<double>(), 0.517, 0.001);
}

TEST(SimulatorTest, TheBackKeyShowsTheExitPanelAndPressingItAgainChangesNothing) {
  SimRun run({TwoTargetLevel()});
  run.Run("settle\nback\nback\n");
  auto panels = run.Of("panel");
  int shown = 0;
  // Every record of this panel is counted, shown or hidden, so a total of 1 also proves that the
  // second press did not close it.
  for (const auto& p : panels) shown += p["name"] == "ExitPanel" ? 1 : 0;
  EXPECT_EQ(shown, 1);
  int exit = run.IndexOf("panel", "name", "ExitPanel");
  ASSERT_GE(exit, 0);
  EXPECT_EQ(run.records()[exit]["shown"], true);
}

TEST(SimulatorTest, ReplayClearsTheBoardAndRebuildsTheSameLayout) {
  SimRun run({TwoTargetLevel()});
  run.Run("settle\nhit 0\nsettle\nreplay\nsettle\n");
  int replay = run.IndexOf("action", "action", "replay");
  std::vector<std::string> after;
  // Collecting starts at the replay action, because the first build of the level has already left
  // a start event of its own.
  for (std::size_t i = static_cast<std::size_t>(replay); i < run.records().size(); ++i) {
    if (run.records()[i]["type"] == "event")
      after.push_back(run.records()[i]["name"].get<std::string>());
  }
  // The full list is compared, so an extra or repeated event fails as well as a wrong order.
  EXPECT_EQ(after,
            (std::vector<std::string>{"ActionRestartGame", "ActionGameReset", "ActionStartGame"}));
  EXPECT_EQ(run.records()[replay + 1]["type"], "sound") << "the button sound first";
  EXPECT_EQ(run.state()["result"], "playing");
  ASSERT_EQ(run.state()["stacks"].size(), 4u);
  for (const auto& s : run.state()["stacks"]) EXPECT_EQ(s["played"], false) << s.dump();
  EXPECT_EQ(run.state()["stacks"][0]["color"], "Red");
}

TEST(SimulatorTest, NextAndSkipMoveOnToTheFollowingFile) {
  {
    SimRun run({TwoTargetLevel("1"), TwoTargetLevel("2")});
    // Skip leaves a level that has not been won; the second block has to win before it asks for
    // next.
    run.Run("settle\nskip\nsettle\n");
    EXPECT_EQ(run.state()["level"]["file"], 2);
    EXPECT_EQ(run.state()["level"]["name"], "2");
    EXPECT_EQ(run.state()["result"], "playing");
  }
  {
    SimRun run({TwoTargetLevel("1"), TwoTargetLevel("2")});
    run.Run("settle\nhit 0\nhit 1\nhit 2\nhit 3\nsettle\nnext\nsettle\n");
    auto events = run.Events();
    // The first start event after the win must also be the last event of all, so the next level is
    // built exactly once and nothing follows it.
    EXPECT_EQ(Position(events, "ActionStartGame", Position(events, "ActionGameWin")),
              static_cast<int>(events.size()) - 1);
    EXPECT_EQ(run.state()["level"]["file"], 2);
    EXPECT_EQ(run.state()["level"]["shown"], 2);
  }
}

TEST(SimulatorTest, AHardLevelReportsItsStartOnlyWhenPlayHardIsAsked) {
  // The letter in the name is the only difference from the ordinary board, and it makes the state
  // report the level as hard.
  SimRun run({TwoTargetLevel("1a")});
  run.Run("settle\nplay-hard\n");
  int panel = run.IndexOf("panel", "name", "HardLevelPanel");
  int playHard = run.IndexOf("action", "action", "play-hard");
  int report = run.IndexOf("analytics", "report", "levelStart");
  ASSERT_GE(panel, 0);
  EXPECT_EQ(run.records()[panel]["shown"], true);
  // The report must come after the play-hard action; had the level reported its start when it was
  // built, the record would stand before it.
  EXPECT_GT(report, playHard);
  EXPECT_EQ(run.state()["level"]["hard"], true);
}

TEST(SimulatorTest, TappingAStackThatLeftTheBoardIsLoggedAndAnIndexPastTheLevelIsAnError) {
  SimRun run({TwoTargetLevel()});
  // The second hit names an index that exists in the level but whose stack has been played, so the
  // run goes on instead of throwing.
  run.Run("settle\nhit 0\nsettle\nhit 0\n");
  EXPECT_EQ(run.state()["stacks"][0]["played"], true);
  SimRun far({TwoTargetLevel()});
  try {
    far.Run("settle\n\nhit 4\n");
    ADD_FAILURE();
  } catch (const platform::ScriptError& e) {
    EXPECT_EQ(std::string(e.what()), "test.sim:3: hit 4: the level as built has 4 stacks, 0 to 3");
  }
}

TEST(SimulatorTest, ScreenClockAndFocusSetUpTheDeviceAndTheReminders) {
  SimRun run({TwoTargetLevel()});
  // The screen line comes first because it is refused once an action has run the game. Losing
  // focus at the end is what schedules the reminders.
  run.Run("screen 1080 2400 0 100 1080 2200\nclock 2024-03-05T21:30\nsettle\nfocus 0\n");
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::Screen::height(), 2400);
  EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 100, 1080, 2200}));
  EXPECT_EQ(engine::Services::Recording().clock.Now().ToIsoString(), "2024-03-05T21:30:00");
  const auto& state = run.state();
  ASSERT_EQ(state["channels"].size(), 1u);
  ASSERT_FALSE(state["reminders"].empty());
  for (const auto& r : state["reminders"]) {
    // These times are ISO text of fixed width, so comparing the strings orders them as the times
    // themselves.
    EXPECT_GT(r["fireTime"].get<std::string>(), "2024-03-05T21:30:00") << r.dump();
    EXPECT_EQ(r["channel"], state["channels"][0]["id"]);
  }
}

TEST(SimulatorTest, QuitEndsTheRunAfterItsFrame) {
  SimRun run({TwoTargetLevel()});
  run.Run("settle\nquit\nwait 5\n");
  EXPECT_EQ(run.state()["quit"], true);
  int quit = run.IndexOf("action", "action", "quit");
  ASSERT_GE(quit, 0);
  // The frame in which quit is asked still runs to its end, so the final time is one sixtieth of a
  // second after the action.
  EXPECT_NEAR(run.state()["t"].get<double>(), run.records()[quit]["t"].get<double>() + 1.0 / 60,
              0.001);
  // The wait after quit leaves no action record, which shows that it was not started.
  EXPECT_EQ(run.IndexOf("action", "action", "wait"), -1);
}

TEST(SimulatorTest, TheSettingsPanelsSwitchesMuteTheSoundsAndAreStored) {
  SimRun closed({TwoTargetLevel()});
  closed.Run("settle\ntoggle sfx off\n");
  // A switch can be changed only while its panel is showing. Otherwise it keeps its value and a
  // warning is logged.
  EXPECT_EQ(closed.state()["switches"]["sfx"], true) << "the switch is not on screen";
  EXPECT_GE(closed.IndexOf("log", "level", "warning"), 0);

  SimRun run({TwoTargetLevel()});
  // The game is resumed before the hit, so that the tap on the stack makes the sound checked
  // below.
  run.Run("settle\nsettings\ntoggle sfx off\ntoggle music off\nresume\nhit 0\n");
  int panel = run.IndexOf("panel", "name", "SettingsPanel");
  ASSERT_GE(panel, 0);
  // The panel record holds the switches as they were when it was shown, before the script turned
  // this one off.
  EXPECT_EQ(run.records()[panel]["toggles"]["ToggleSFX"], true);
  int tap = run.IndexOf("sound", "clip", "plate_tap");
  ASSERT_GE(tap, 0);
  // A muted sound is still recorded; the mute flag is what tells it apart from one that is heard.
  EXPECT_EQ(run.records()[tap]["mute"], true);
  // The whole text is compared to show that the switches nobody touched, haptic and colorSymbols,
  // kept their values.
  EXPECT_EQ(run.state()["switches"].dump(),
            R"({"sfx":false,"haptic":true,"music":false,"colorSymbols":false,"language":"zh"})");
  EXPECT_GE(run.IndexOf("event", "name", "ActionResumeGame"), 0);
}
