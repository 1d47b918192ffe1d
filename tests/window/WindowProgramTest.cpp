// The trayfall program's start: where it keeps its files, and the failures it names instead of
// opening a black window or starting from nothing.
#include <gtest/gtest.h>

#include "platform/sdl/DataFolder.h"
#include "tests/window/WindowRun.h"

TEST(WindowProgramTest, TheDataFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* name;
    const char* xdg;
    const char* home;
    const char* folder;
  };
  // An absolute XDG value wins. An empty, unset or relative one falls back to .local/share under
  // home, and when home is not absolute either the answer is an empty path, not a folder relative
  // to where the program was started.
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
  // The variables are removed for the child process only, so the test's own display stays usable.
  auto run = window_test::RunTrayfall(dir, {}, false, "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("make sim"), std::string::npos) << run.err;
  // Exactly one newline: the whole explanation fits on one line, and extra log output on stderr
  // fails the test.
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
    // A missing display also exits with 2, so only the message with the path shows that the store
    // was the reason.
    EXPECT_NE(run.err.find("cannot open the store " + c.store), std::string::npos) << run.err;
  }
  // The refused file must keep its content, not be replaced by a new database.
  EXPECT_EQ(game::ReadTextFile(notADatabase).value_or(""), "these are not the player's saves\n");
}
