// The script actions as a player's moves: entries that follow a stack's hand-over, the level
// controls run inside a frame, the win panel's own control, and the times the records carry.
#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

#include "game/board/Plate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/level/LevelManager.h"
#include "platform/script/ScriptRunner.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/platform/headless/SimTestSupport.h"
#include "tests/support/GameFixture.h"

using level_tests::Files;
using level_tests::Row;
using sim_test::SimRun;
using testing_support::GameFixture;

namespace {

// One tray of four stacks of three plates: two Red, two Blue; targets Red then Blue.
std::string TwoTargetLevel(const std::string& name) {
  return GameFixture::LevelJson(name, 3, 2, {{0, 0, 0}}, {{1}, {1}, {3}, {3}}, {"Red", "Blue"});
}

// A Red stack of three (a twin), a Red target with two places and no dock that takes Red: the
// placement stops part-way and the top plate stays on the board as the stack standing at entry 0.
struct PartWay {
  GameFixture f{Files({GameFixture::LevelJson(
      "1", 1, 2, Row(1), {{1, 3, false, true}, {3, 1, false, true}}, {"Red", "Blue", "Green"})})};
  PartWay() {
    f.Play("wait 0.5\n");
    const int unlocked = f.levels().GetUnlockedDocksCount();
    for (int i = 0; i < unlocked; ++i)
      f.core().docks[static_cast<std::size_t>(i)]->color =
          i == 0 ? game::ColorType::Green : game::ColorType::Purple;
  }
};

}  // namespace

TEST(SimulatorActionsTest, AnEntryFollowsTheStackLeftStandingByAPartWayPlacement) {
  PartWay p;
  game::Plate* tapped = p.f.stack(0);
  p.f.Play("hit 0\n");
  ASSERT_FALSE(p.f.core().isGameOver);
  const platform::StackBook& book = p.f.runner().stacks();
  ASSERT_NE(book.StandingAt(0), tapped) << "the placement stopped part-way";
  EXPECT_EQ(book.StandingAt(0), p.f.levels().levelInfo->allPlates.at(0).get());
  EXPECT_TRUE(book.IsOnBoard(0));
  EXPECT_EQ(book.StandingAt(0)->singlePlates.size(), 1u);
  EXPECT_EQ(book.entries()[0].color, "Red");
  EXPECT_TRUE(book.IsOnBoard(1)) << "the other stack keeps its entry";
  EXPECT_EQ(book.entries()[0].partner, 1) << "the twin link moved to the standing stack";

  // A tap reaches the standing stack through the picking: its plate is sent and leaves.
  game::Plate* standing = book.StandingAt(0);
  p.f.core().docks[0]->color = game::ColorType::Red;
  p.f.Play("tap 0\nsettle\n");
  EXPECT_TRUE(!standing || standing->isClicked) << "the plates left standing were played";
}

TEST(SimulatorActionsTest, NextClosesTheWinPanelSoASecondWinShowsItAgain) {
  SimRun run({TwoTargetLevel("1"), TwoTargetLevel("2")});
  const std::string win = "settle\nhit 0\nhit 1\nsettle\nhit 2\nhit 3\nsettle\nwait 3\n";
  run.Run(win + "next\n" + win);
  int shown = 0, hidden = 0;
  for (const auto& r : run.Of("panel")) {
    if (r["name"] != "GameWinPanel") continue;
    (r["shown"].get<bool>() ? shown : hidden)++;
  }
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(run.state()["level"]["name"], "2");
  EXPECT_EQ(run.state()["result"], "won");
}

// The level controls run inside a frame, so the next action already meets the new level: its
// stack 0, none of the old level's plates, and a board that plays as freshly built.
TEST(SimulatorActionsTest, AHitRightAfterALevelControlPlaysTheNewLevel) {
  struct Case {
    const char* name;
    const char* control;
    const char* levelAfter;
  };
  const Case cases[] = {{"replay", "replay", "1"}, {"skip", "skip", "2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimRun run({TwoTargetLevel("1"), TwoTargetLevel("2")});
    run.Run(std::string("settle\n") + c.control + "\nhit 0\nsettle\n");
    const auto& state = run.state();
    EXPECT_EQ(state["level"]["name"], c.levelAfter);
    ASSERT_EQ(state["stacks"].size(), 4u);
    EXPECT_EQ(state["stacks"][0]["played"], true) << state.dump();
    for (int i = 1; i < 4; ++i) EXPECT_EQ(state["stacks"][i]["played"], false) << i;
    ASSERT_EQ(state["targets"].size(), 2u);
    EXPECT_EQ(state["targets"][0]["filled"], 3) << "one stack's plates, no more";
    for (const auto& dock : state["docks"]) {
      for (const auto& place : dock["places"]) EXPECT_TRUE(place.is_null()) << dock.dump();
    }
  }
}

// Game time is a sum of frame intervals; the records carry it as text a reader can compare.
TEST(SimulatorActionsTest, RecordTimesHaveAtMostThreeDecimals) {
  const std::regex millis(R"(-?\d+(\.\d{1,3})?)");
  struct Case {
    const char* name;
    int fps;
  };
  for (const Case& c : {Case{"at60fps", 60}, Case{"at30fps", 30}, Case{"at7fps", 7}}) {
    SCOPED_TRACE(c.name);
    platform::SimulatorOptions options;
    options.fps = c.fps;
    SimRun run({TwoTargetLevel("1")}, options);
    run.Run("settle\nhit 0\nwait 0.917\nhit 2\nwait 1.3\nsettle\nwait 2.917\n");
    ASSERT_GT(run.records().size(), 10u);
    for (const auto& r : run.records()) {
      std::string t = r["t"].dump();
      EXPECT_TRUE(std::regex_match(t, millis)) << t << " in " << r.dump();
    }
  }
}

// A script written for the window plays in the simulator too; its screenshots are only noted.
TEST(SimulatorActionsTest, AScreenshotInTheSimulatorIsLoggedAndWritesNothing) {
  sim_test::TempDir dir;
  const std::string file = (dir.path() / "board.png").string();
  SimRun run({TwoTargetLevel("1")});
  run.Run("settle\nscreenshot " + file + "\nhit 0\nsettle\n");
  int log = run.IndexOf(
      "log", "text", "sim: screenshot " + file + ": the simulator draws nothing; no file written");
  EXPECT_GE(log, 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(run.state()["stacks"][0]["played"], true) << "the script went on";
}

// Once a level is won the game refuses a replay; the script does not wait for a build that never
// comes.
TEST(SimulatorActionsTest, AReplayTheGameRefusesCostsOnlyItsOwnFrame) {
  SimRun run({TwoTargetLevel("1"), TwoTargetLevel("2")});
  // The replay comes between the win and the board's clear-up, while the level still stands.
  run.Run("settle\nhit 0\nhit 1\nsettle\nhit 2\nhit 3\nreplay\nwait 0\n");
  ASSERT_EQ(run.state()["result"], "won");
  int replay = run.IndexOf("action", "action", "replay");
  int after = run.IndexOf("action", "action", "wait");
  ASSERT_GE(replay, 0);
  ASSERT_GT(after, replay);
  EXPECT_NEAR(run.records()[after]["t"].get<double>() - run.records()[replay]["t"].get<double>(),
              1.0 / 60.0, 0.002);
  EXPECT_EQ(run.state()["level"]["name"], "1");
}

// During play there is no win panel to take the next level from: the level standing stays, and
// the run says why nothing happened instead of building a second board over the first.
TEST(SimulatorActionsTest, NextDuringPlayIsRefusedAndLeavesTheBoardStanding) {
  SimRun run({TwoTargetLevel("1"), TwoTargetLevel("2")});
  run.Run("settle\nhit 0\nnext\nsettle\n");
  const auto& state = run.state();
  EXPECT_EQ(state["level"]["name"], "1");
  ASSERT_EQ(state["stacks"].size(), 4u);
  EXPECT_EQ(state["stacks"][0]["played"], true);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(state["stacks"][i]["played"], false) << i;
  ASSERT_EQ(state["targets"].size(), 2u) << "the first level's targets, no second set";
  EXPECT_EQ(state["targets"][0]["filled"], 3) << "one stack's plates, no more";
  int refusals = 0;
  for (const auto& r : run.Of("log")) {
    if (r["level"] == "error" && r["text"].get<std::string>().find("next") != std::string::npos)
      ++refusals;
  }
  EXPECT_EQ(refusals, 1);
  const std::vector<std::string> events = run.Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "ActionStartGame"), 1);
}
