/*
 * Checks the script parser by itself, with no simulator or level. Good text must become a list of
 * actions, each with its verb, its converted arguments and the line it came from. Bad text must
 * throw a ScriptError whose message names the source, the line and the problem. The source name is
 * just a label passed to ParseScript; only LoadScript goes to a file.
 */
#include <gtest/gtest.h>

#include "platform/script/Script.h"

using platform::ParseScript;
using platform::ScriptError;

TEST(SimulatorScriptTest, ParsesEveryActionWithItsArgumentsAndLines) {
  auto script = ParseScript(
      "# a comment line\n"
      "screen 1080 2400 0 120 1080 2160\n"
      "clock 2024-03-05T21:30   # trailing comment\n"
      "\n"
      "tap 3\r\n"
      "hit 0\n"
      "touch 540.5 -10\n"
      "lift\n"
      "wait 0.25\n"
      "settle\n"
      "next\nreplay\nskip\nplay-hard\nback\nfocus 0\nquit",  // no newline at the end
      "s.sim");
  ASSERT_EQ(script.actions.size(), 15u);
  EXPECT_EQ(script.source, "s.sim");
  const auto& a = script.actions;
  EXPECT_EQ(a[0].verb, "screen");
  EXPECT_EQ(a[0].line, 2);
  // The dump fixes the types too: the size stays a whole number, while the safe area values become
  // doubles even when written without a point.
  EXPECT_EQ(
      a[0].args.dump(),
      R"({"width":1080,"height":2400,"safeX":0.0,"safeY":120.0,"safeWidth":1080.0,"safeHeight":2160.0})");
  // The script gives minutes; the parser adds the seconds.
  EXPECT_EQ(a[1].args["at"], "2024-03-05T21:30:00");
  EXPECT_EQ(a[2].verb, "tap");
  EXPECT_EQ(a[2].line, 5);
  // This line ended in a carriage return and a newline, so the return must not become part of the
  // number.
  EXPECT_EQ(a[2].args["index"], 3);
  EXPECT_EQ(a[4].args["x"], 540.5);
  EXPECT_EQ(a[4].args["y"], -10.0);
  EXPECT_EQ(a[6].args["seconds"], 0.25);
  // The digit 0 is turned into a boolean here.
  EXPECT_EQ(a[13].args["focused"], false);
  EXPECT_EQ(a[14].verb, "quit");
  EXPECT_EQ(a[14].line, 17);
  EXPECT_TRUE(ParseScript("", "e").actions.empty());
  EXPECT_TRUE(ParseScript("# only\n\n   \n", "e").actions.empty());
  // The short form leaves the four safe area arguments out altogether and fills in no defaults.
  EXPECT_EQ(ParseScript("screen 720 1280", "e").actions[0].args.size(), 2u);
  EXPECT_EQ(ParseScript("screenshot shots/level1.png", "e").actions[0].args["file"],
            "shots/level1.png");
}

TEST(SimulatorScriptTest, RejectsABadLineNamingFileLineAndProblem) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The numeric rows include text that a lenient conversion would take: nan, 1e999, which
  // overflows, and 2s, which has a valid start. The clock rows refuse a day that does not exist
  // and a time written with seconds.
  const Case cases[] = {
      {"settle\njump 3\n", "s.sim:2: unknown action \"jump\" (known: tap, hit,"},
      {"Tap 1", "s.sim:1: unknown action \"Tap\""},
      {"tap", "s.sim:1: tap: expected 1 argument, found 0"},
      {"tap 1 2", "s.sim:1: tap: expected 1 argument, found 2"},
      {"settle now", "s.sim:1: settle: expected no arguments, found 1"},
      {"\n\n\ntap -1",
       "s.sim:4: tap: index: expected a stack index (a whole number, 0 or more), found \"-1\""},
      {"tap 1.5", "s.sim:1: tap: index: expected a stack index"},
      {"hit two", "s.sim:1: hit: index: expected a stack index"},
      {"wait -0.5",
       "s.sim:1: wait: seconds: expected seconds (a number, 0 or more), found \"-0.5\""},
      {"wait nan", "s.sim:1: wait: seconds: expected seconds"},
      {"wait 1e999", "s.sim:1: wait: seconds: expected seconds"},
      {"wait 2s", "s.sim:1: wait: seconds: expected seconds"},
      {"touch 10", "s.sim:1: touch: expected 2 arguments, found 1"},
      {"touch 10 y", "s.sim:1: touch: y: expected screen pixels (a number), found \"y\""},
      {"focus 2", "s.sim:1: focus: focused: expected 0 or 1, found \"2\""},
      {"clock 2024-02-30T10:00", "s.sim:1: clock: at: expected a local time YYYY-MM-DDTHH:MM"},
      {"clock 2024-02-03T10:00:00", "s.sim:1: clock: at: expected a local time"},
      {"screen 1080", "s.sim:1: screen: expected 2 or 6 arguments, found 1"},
      {"screen 1080 1920 0 0", "s.sim:1: screen: expected 2 or 6 arguments, found 4"},
      {"screen 0 1920",
       "s.sim:1: screen: width: expected a size in pixels (a whole number, 1 or more)"},
      {"wait 1\nscreen 1080 1920",
       "s.sim:2: screen: must come before every action that runs the game"},
      {"screenshot", "s.sim:1: screenshot: expected 1 argument, found 0"},
      {"screenshot shot.jpg", "s.sim:1: screenshot: file: expected a file name ending in .png"},
      {"screenshot .png", "s.sim:1: screenshot: file: expected a file name ending in .png"},
  };
  for (const auto& c : cases) {
    try {
      ParseScript(c.text, "s.sim");
      // Reached only if the bad text was accepted. It records the failure without leaving the
      // loop, so the remaining rows still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Setting the clock runs nothing, so the screen may still follow it.
  EXPECT_EQ(ParseScript("clock 2024-01-01T00:00\nscreen 720 1280\n", "s.sim").actions.size(), 2u);
}

TEST(SimulatorScriptTest, AnUnreadableScriptIsAnErrorNamingIt) {
  try {
    platform::LoadScript("/nonexistent/folder/x.sim");
    ADD_FAILURE();
  } catch (const ScriptError& e) {
    // The whole message is compared: with no text read there is no line number to give.
    EXPECT_EQ(std::string(e.what()), "/nonexistent/folder/x.sim: cannot be read");
  }
}
