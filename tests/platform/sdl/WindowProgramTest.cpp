// The trayfall program's start: where it keeps its files, and the failures it names instead of
// opening a black window or starting from nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "game/scene/GameContent.h"
#include "platform/sdl/DataFolder.h"
#include "tests/platform/sdl/WindowRun.h"
#include "tests/support/GameFixture.h"

using testing_support::GameFixture;

TEST(WindowProgramTest, TheDataFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* name;
    const char* xdg;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"xdgSet", "/x/data", "/home/p", "/x/data/trayfall"},
      {"xdgEmpty", "", "/home/p", "/home/p/.local/share/trayfall"},
      {"xdgUnset", nullptr, "/home/p", "/home/p/.local/share/trayfall"},
      {"xdgRelativeIsIgnored", "data", "/home/p", "/home/p/.local/share/trayfall"},
      {"nothingAbsolute", "data", "home", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::DataFolderFor(c.xdg, c.home), c.folder);
  }
}

TEST(WindowProgramTest, WithoutADisplayItSaysSoNamesTheSimulatorAndExitsWith2) {
  sim_test::TempDir dir;
  auto run = window_test::RunTrayfall(dir, {}, false, "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("make sim"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(WindowProgramTest, AStoreThatCannotBeOpenedIsAMessageNeverAFreshStart) {
  struct Case {
    const char* name;
    std::string store;
  };
  sim_test::TempDir dir;
  const std::string notADatabase = dir.Write("notes.db", "these are not the player's saves\n");
  const Case cases[] = {
      {"missingFolder", (dir.path() / "no/such/folder/progress.db").string()},
      {"notADatabase", notADatabase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = window_test::RunTrayfall(dir, {"--store", c.store}, false);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot open the store " + c.store), std::string::npos) << run.err;
  }
  EXPECT_EQ(game::ReadTextFile(notADatabase).value_or(""), "these are not the player's saves\n");
}

// SDL turns a termination request into the same quit event as the window's close button: the
// game set its reminders, wrote its log and ended by itself, with status 0.
TEST(WindowProgramTest, AskedToCloseItEndsTheWayOfTheQuitControl) {
  sim_test::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  const std::string status = (dir.path() / "status.txt").string();
  const std::string log = data + "/trayfall/trayfall.log";
  // The request comes once the game runs (its first level reported), however slow the machine.
  const std::string script =
      "\"$0\" & game=$!; for i in $(seq 600); do grep -qs \"level 1 started\" " + log +
      " && break; sleep 0.1; done; kill -TERM $game; wait $game; " + "echo $? > " + status;
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME='" + data + "' timeout 120 xvfb-run -a -n " +
      std::to_string(200 + ::getpid() % 4000) + " -s '-screen 0 1280x1024x24' sh -c '" + script +
      "' '" TF_TRAYFALL "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(game::ReadTextFile(status).value_or("none"), "0\n");
  const std::string logged = game::ReadTextFile(log).value_or("");
  EXPECT_NE(logged.find("Notifications: reminder"), std::string::npos) << logged;
  EXPECT_TRUE(std::filesystem::exists(data + "/trayfall/progress.db"));
}

// Bundled content that cannot be read is a message and status 2 at the start, as in the
// simulator, never a game that plays on with a level missing.
TEST(WindowProgramTest, ALevelFileThatCannotBeReadEndsTheStartNamingIt) {
  sim_test::TempDir dir;
  const std::string good =
      GameFixture::LevelJson("1", 3, 1, {{0, 0, 0}}, {{1}, {1}, {2}, {2}}, {"Red", "Green"});
  std::vector<std::string> levels = sim_test::WriteLevels(dir, {good, good});
  dir.Write("levels/2.json", "{\"levelNumber\": \"2\", \"allPlates\": 7}");
  auto run = window_test::RunTrayfall(dir, levels, false, "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("2.json"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("missing key"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("no display"), std::string::npos) << "it stopped before the window";
}
