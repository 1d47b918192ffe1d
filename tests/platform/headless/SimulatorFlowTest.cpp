// The interface around the board, seen through the simulator as a player or QA would: reminders
// scheduled into the allowed hours, the whole flow of a level (loss, lose panel, replay, win, win
// panel, next level) and a milestone that shows once per installation.

#include <gtest/gtest.h>

#ifndef __EMSCRIPTEN__
#include "platform/storage/native/SqliteKeyValueStore.h"
#endif
#include "game/progress/UserProfileConstant.h"
#include "tests/platform/headless/SimTestSupport.h"
#include "tests/support/GameFixture.h"

using sim_test::SimRun;
using sim_test::TempDir;
using testing_support::GameFixture;

namespace {

// Reminder settings with one delay and shuffling off, so the fire time of that delay can be read.
std::string OneDelaySettings(const TempDir& dir, int hours) {
  engine::Json s = {{"channelId", "test"},
                    {"chanelName", "Test"},
                    {"channelDescription", "Test"},
                    {"isShuffleNotificationData", false},
                    {"androidNotifications", {{{"title", "t"}, {"text", "x"}}}},
                    {"timeRanges", {{{"min", 10}, {"max", 13}}, {{"min", 18}, {"max", 21}}}},
                    {"notificationTimes", {hours}}};
  return dir.Write("NotificationSettings.json", s.dump());
}

// Red then Blue, two stacks of three each; two green stacks nobody wants fill the docks.
std::string FlowLevel() {
  return GameFixture::LevelJson("1", 3, 2, {{0, 0, 0}, {2, 0, 0}},
                                {{1}, {1}, {3}, {3}, {2}, {2}, {4}, {4}}, {"Red", "Blue"});
}

}  // namespace

TEST(SimulatorFlowTest, RemindersFireInsideTheAllowedHours) {
  struct Case {
    const char* now;
    int hours;
    const char* fires;
  };
  const Case cases[] = {
      {"2024-03-05T09:00", 4, "2024-03-05T13:00:00"},   // inside the first range, bounds included
      {"2024-03-05T14:10", 1, "2024-03-05T18:10:00"},   // between the ranges: the second one
      {"2024-03-05T21:30", 2, "2024-03-06T10:30:00"},   // after the last: the first one tomorrow
      {"2024-03-05T05:00", 1, "2024-03-05T10:00:00"},   // before the first
      {"2024-03-05T21:30", 24, "2024-03-07T10:30:00"},  // a whole day on top: 13 + 24 hours
      {"2024-03-05T20:00", 6, "2024-03-06T10:00:00"},   // 26 o'clock is not wrapped to 2
  };
  for (const Case& c : cases) {
    TempDir dir;
    platform::SimulatorOptions options;
    options.notificationSettingsFile = OneDelaySettings(dir, c.hours);
    SimRun run({FlowLevel()}, options);
    run.Run(std::string("clock ") + c.now + "\nsettle\nfocus 0\n");
    const auto& reminders = run.state()["reminders"];
    ASSERT_EQ(reminders.size(), 1u) << c.now;
    EXPECT_EQ(reminders[0]["fireTime"], c.fires) << c.now << " + " << c.hours;
  }
}

TEST(SimulatorFlowTest, EveryFocusChangeReplacesTheReminders) {
  SimRun run({FlowLevel()});
  run.Run("clock 2024-03-05T14:10\nsettle\nfocus 0\n");
  auto first = run.state()["reminders"];
  ASSERT_EQ(first.size(), 3u) << "one per configured delay";
  SimRun again({FlowLevel()});
  again.Run("clock 2024-03-05T14:10\nsettle\nfocus 0\nfocus 1\n");
  EXPECT_EQ(again.state()["reminders"].size(), 3u) << "replaced, not added to";
}

TEST(SimulatorFlowTest, LossLosePanelReplayWinWinPanelNextLevel) {
  SimRun run({FlowLevel(), FlowLevel()});
  // Green and yellow plates fill the two regular docks and the reserve: the last stack's top plate
  // could only go to the last dock, so the level is lost at once. Then replay from the lose panel,
  // win, and take the next level.
  run.Run(
      "wait 0.5\nhit 4\nsettle\nhit 5\nsettle\nhit 6\nwait 1.5\n"
      "replay\nsettle\nhit 0\nsettle\nhit 1\nsettle\nhit 2\nsettle\nhit 3\nsettle\n"
      "next\nsettle\n");
  const auto& records = run.records();
  auto find = [&](const std::string& type, const std::string& key, const std::string& value,
                  int from) {
    for (std::size_t i = static_cast<std::size_t>(from); i < records.size(); ++i) {
      if (records[i]["type"] == type && records[i].contains(key) && records[i][key] == value &&
          (type != "panel" || records[i]["shown"] == true)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  auto at = [&](int i) { return records[static_cast<std::size_t>(i)]["t"].get<double>(); };

  int lose = find("event", "name", "ActionGameLose", 0);
  ASSERT_GE(lose, 0);
  int losePanel = find("panel", "name", "GameLosePanel", lose);
  int loseSound = find("sound", "clip", "lose", lose);
  ASSERT_GE(losePanel, 0);
  ASSERT_GE(loseSound, 0);
  EXPECT_NEAR(at(losePanel) - at(lose), 1.0, 0.05) << "the lose panel one second after the loss";
  EXPECT_NEAR(at(loseSound), at(losePanel), 0.02) << "with its sound";

  int restart = find("event", "name", "ActionRestartGame", losePanel);
  int reset = find("event", "name", "ActionGameReset", restart);
  int rebuilt = find("event", "name", "ActionStartGame", reset);
  ASSERT_GE(restart, 0);
  EXPECT_LT(find("sound", "clip", "button", losePanel), restart) << "the button sound first";
  EXPECT_GE(reset, 0);
  EXPECT_GE(rebuilt, 0);

  int win = find("event", "name", "ActionGameWin", rebuilt);
  ASSERT_GE(win, 0);
  EXPECT_GE(find("panel", "name", "GameWinPanel", win), 0);
  EXPECT_GE(find("sound", "clip", "win", win), 0);
  EXPECT_GE(find("event", "name", "ActionStartGame", win), 0) << "the next level was built";
  EXPECT_EQ(run.state()["level"]["file"], 2);
  EXPECT_EQ(run.state()["result"], "playing");
}

TEST(SimulatorFlowTest, AMilestoneShowsOncePerInstallation) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the store file is SQLite, which the web build leaves out";
#else
  // Two runs of the program on one store file, the player at level 8.
  TempDir dir;
  std::string storeFile = (dir.path() / "progress.db").string();
  {
    auto opened = platform::storage::SqliteKeyValueStore::Open(storeFile);
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->SetString(
        game::UserProfileConstant::KeyUserProgress,
        R"({"_currentLevel":8,"_currentLevelWithoutHardCount":8,"_tutorialProgress":100,)"
        R"("_levelProgressList":[],"_mysteryPlateUnlocked":false,)"
        R"("_mysteryTrayUnlocked":false,"_twinPlateUnlocked":false})");
    opened.store->Flush();
  }
  std::vector<std::string> args =
      sim_test::WriteLevels(dir, std::vector<std::string>(8, FlowLevel()));
  args.insert(args.end(), {"--store", storeFile, "--json", "--lang", "zh"});
  auto milestones = [](const sim_test::ProgramRun& run) {
    int shown = 0;
    for (const auto& r : run.Records()) {
      if (r["type"] == "panel" && r["name"] == "MilestonePanel" && r["shown"] == true) {
        ++shown;
        EXPECT_NE(r.dump().find("神秘盘子解锁！"), std::string::npos) << r.dump();
      }
    }
    return shown;
  };
  auto first = sim_test::RunProgram(args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(milestones(first), 1);
  auto second = sim_test::RunProgram(args);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(milestones(second), 0) << "already shown on this installation";
#endif
}
