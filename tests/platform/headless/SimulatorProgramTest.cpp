/*
 * Runs the simulator program as a user would, by argument list, and checks its exit status and
 * what it prints to standard output and standard error. The level helper writes files into a
 * temporary folder and returns the options that name them, with the level folder at index 1 and
 * the level list at index 3, so a case can swap one of the two and keep the other valid. Bad input
 * has to end with status 2. Good runs are read back as JSON lines, as the human listing or as the
 * one-line summary. The store tests run the program on a file that an earlier run or the test
 * itself filled.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "game/progress/UserProfileConstant.h"
#include "game/scene/GameContent.h"
#include "tests/platform/headless/SimTestSupport.h"
#include "tests/support/GameFixture.h"

#ifndef __EMSCRIPTEN__
#include "platform/storage/native/SqliteKeyValueStore.h"
#endif

using sim_test::RunProgram;
using sim_test::TempDir;
using testing_support::GameFixture;

namespace {

#ifdef __EMSCRIPTEN__
const std::string kStoreRefusal = "--store ";  // the web build has no file store at all
#else
// Both builds define this prefix, so one row of the bad input table serves them: the text expected
// is the prefix followed by the path given to --store.
const std::string kStoreRefusal = "cannot open the store: ";
#endif

// One tray with four stacks of three plates, two Red and two Green. The valid stack indices are
// therefore 0 to 3, which the tests on script lines rely on.
std::string TinyLevel() {
  return GameFixture::LevelJson("1", 3, 1, {{0, 0, 0}}, {{1}, {1}, {2}, {2}}, {"Red", "Green"});
}

// The first list is taken by value, so the caller's level options stay as they were and can be
// reused for the next case.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// One level object is edited again and again to make the bad files, so the order of the steps
// matters. Each edit has to be undone before the next file is dumped, or that file would carry two
// faults and the message might name the wrong one.
TEST(SimulatorProgramTest, BadInputEndsWithStatusTwoAndAMessageNamingIt) {
  TempDir dir;
  auto levels = sim_test::WriteLevels(dir, {TinyLevel()});
  std::string badScript = dir.Write("bad.sim", "settle\n\nwait 1\ntap x\n");
  auto level = engine::Json::parse(TinyLevel());
  level["allPlates"][2]["stackSize"] = "three";
  std::string badLevels = dir.Write("bad/1.json", level.dump());
  // This is the largest 32-bit integer, so it passes as an integer and has to be stopped by the
  // upper limit of 64 instead.
  level["allPlates"][2]["stackSize"] = 2147483647;
  std::string hugeLevels = dir.Write("huge/1.json", level.dump());
  // Back to a valid size, so that the overflowing number is the only fault in the next file.
  level["allPlates"][2]["stackSize"] = 3;
  level["stackSize"] = 123456789;  // a marker the number no double holds replaces
  std::string text = level.dump();
  // The replacement is made in the dumped text, since 1e400 is beyond the largest double (about
  // 1.8e308) and could not be set as a value. The 9 is the length of the marker.
  text.replace(text.find("123456789"), 9, "1e400");
  std::string overflowLevels = dir.Write("overflow/1.json", text);
  dir.Write("empty/readme.txt", "no levels here");
  std::string badList = dir.Write("bad_list.json", R"({"levels":[{"levelNumber":1}]})");
  std::string badSettings = dir.Write("settings.json", R"({"notificationTimes":"soon"})");
  // Nested 20,000 deep (40 KB), where the readers once ran out of stack.
  const std::string deep = std::string(20'000, '[') + std::string(20'000, ']');
  // Parsing afresh drops the marker left in stackSize. The text dumped below is a valid level,
  // used again for the files whose only fault is their name.
  level = engine::Json::parse(TinyLevel());
  level["allPlates"][2]["stackSize"] = 3;
  text = level.dump();
  // The substr drops the level's opening brace, so the deep value becomes the first member of an
  // object that is otherwise a valid level.
  std::string deepLevels = dir.Write("deep/1.json", "{\"notes\":" + deep + "," + text.substr(1));
  std::string deepList = dir.Write("deep_list.json", "{\"levels\":" + deep + "}");
  std::string deepSettings =
      dir.Write("deep_settings.json", "{\"notificationTimes\":" + deep + "}");
  // Twenty digits exceed even an unsigned 64-bit integer (about 1.8e19), so a plain conversion of
  // the name would overflow before any comparison with the limit.
  std::string numberless = dir.Write("toolong/99999999999999999999.json", text);
  dir.Write("twice/1.json", text);
  // The names differ but both read as the number 1. The message is expected to list 01.json first.
  dir.Write("twice/01.json", text);
  // Zero is the nearest value below the allowed minimum of 1. It is set back to 3 before the next
  // file is made.
  level["stackSize"] = 0;
  std::string noStack = dir.Write("nostack/1.json", level.dump());
  level["stackSize"] = 3;
  // Five MiB of digits, 5242880 characters, put the file above the limit of 4194304 bytes. The
  // dumped text is kept because the message must give its exact size.
  level["levelNumber"] = std::string(5 * 1024 * 1024, '7');
  const std::string bigText = level.dump();
  std::string bigLevels = dir.Write("big/1.json", bigText);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each row pairs the arguments with a part of the message that must appear. Rows that test
  // another option start from the valid level options, so the option under test is the only thing
  // that can fail.
  const std::vector<Case> cases = {
      {{"--bogus"}, "trayfall-sim: unknown option --bogus\nusage: trayfall-sim"},
      {{"--script"}, "trayfall-sim: --script needs a value"},
      {{"--fps", "0"}, "--fps needs a whole number from 1 to 1000"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--json", "--summary"}, "exclude each other"},
      {With(levels, {"--lang", "fr"}),
       "trayfall-sim: --lang fr: no such language (there are en, zh)"},
      {With(levels, {"--script", badScript}), badScript + ":4: tap: index: expected a stack index"},
      {With(levels, {"--script", dir.path().string() + "/missing.sim"}),
       "missing.sim: cannot be read"},
      {{"--levels", (dir.path() / "bad").string(), "--level-list", levels[3]},
       badLevels + ": allPlates[2].stackSize: expected an integer"},
      {{"--levels", (dir.path() / "huge").string(), "--level-list", levels[3]},
       hugeLevels + ": allPlates[2].stackSize: 2147483647 is above 64"},
      {{"--levels", (dir.path() / "overflow").string(), "--level-list", levels[3]},
       overflowLevels + ": stackSize: number overflow parsing '1e400'"},
      {{"--levels", (dir.path() / "empty").string()}, "holds no level files"},
      {{"--levels", levels[1], "--level-list", badList},
       badList + ": levels[0].levelNumber: expected a string"},
      {With(levels, {"--store", dir.path().string() + "/no/such/folder/store.db"}),
       kStoreRefusal + dir.path().string() + "/no/such/folder/store.db"},
      {With(levels, {"--notification-settings", badSettings}),
       badSettings + ": notificationTimes: expected"},
      {{"--levels", (dir.path() / "deep").string(), "--level-list", levels[3]},
       deepLevels + ": refused: arrays and objects nest deeper than 64 levels"},
      {{"--levels", levels[1], "--level-list", deepList},
       deepList + ": refused: arrays and objects nest deeper than 64 levels"},
      {With(levels, {"--notification-settings", deepSettings}),
       deepSettings + ": refused: arrays and objects nest deeper than 64 levels"},
      {{"--levels", (dir.path() / "toolong").string(), "--level-list", levels[3]},
       numberless + ": the number in the file name, 99999999999999999999, is above 1000000000"},
      {{"--levels", (dir.path() / "twice").string(), "--level-list", levels[3]},
       (dir.path() / "twice/01.json").string() + " and " + (dir.path() / "twice/1.json").string() +
           ": two level files with the number 1"},
      {{"--levels", (dir.path() / "nostack").string(), "--level-list", levels[3]},
       noStack + ": stackSize: 0 is below 1"},
      {{"--levels", (dir.path() / "big").string(), "--level-list", levels[3]},
       bigLevels + ": refused: " + std::to_string(bigText.size()) + " bytes is above 4194304"},
  };
  for (const auto& c : cases) {
    auto run = RunProgram(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos)
        << "expected \"" << c.message << "\" in:\n"
        << run.err;
    // Nothing may reach standard output, not even a first record: bad input is refused before the
    // run prints anything.
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

// The script itself is well formed, so parsing cannot reject it. Whether index 4 exists is known
// only against the built level, whose four stacks end at index 3.
TEST(SimulatorProgramTest, AScriptLinePastTheBuiltStacksEndsTheRunNamingTheLine) {
  TempDir dir;
  auto args = sim_test::WriteLevels(dir, {TinyLevel()});
  std::string script = dir.Write("far.sim", "settle\ntap 4\n");
  auto run = RunProgram(With(args, {"--script", script, "--json"}));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(script + ":2: tap 4: the level as built has"), std::string::npos)
      << run.err;
}

TEST(SimulatorProgramTest, JsonLinesPutTypeAndTimeFirstAndEndWithTheState) {
  TempDir dir;
  auto args = sim_test::WriteLevels(dir, {TinyLevel()});
  auto run = RunProgram(With(args, {"--json"}));
  ASSERT_EQ(run.status, 0) << run.err;
  auto records = run.Records();
  ASSERT_FALSE(records.empty());
  double last = 0.0;
  for (const auto& r : records) {
    // Two members are needed before the iterator below may step to the second one and read its
    // key.
    ASSERT_GE(r.size(), 2u) << r.dump();
    // Walking the members by iterator checks the order in which they are written, which a lookup
    // by name would not show.
    auto key = r.begin();
    EXPECT_EQ(key.key(), "type") << r.dump();
    ++key;
    EXPECT_EQ(key.key(), "t") << r.dump();
    // Equal times are allowed, as several records can fall in the same frame; only a step back
    // fails.
    EXPECT_GE(r["t"].get<double>(), last) << "time runs back at " << r.dump();
    last = r["t"].get<double>();
  }
  // Without a script: the start, then one settle.
  auto action =
      std::find_if(records.begin(), records.end(), [](auto& r) { return r["type"] == "action"; });
  ASSERT_NE(action, records.end());
  EXPECT_EQ(action->dump(), R"({"type":"action","t":0.017,"line":1,"action":"settle"})");
  EXPECT_EQ(
      std::count_if(records.begin(), records.end(), [](auto& r) { return r["type"] == "action"; }),
      1);
  // The state has to be the last record, after everything that happened in the run.
  const auto& state = records.back();
  EXPECT_EQ(state["type"], "state");
  for (const char* key : {"level", "result", "resultAt", "targets", "docks", "stacks", "progress",
                          "reminders", "channels", "quit"}) {
    EXPECT_TRUE(state.contains(key)) << key;
  }
  EXPECT_EQ(state["docks"].size(), 5u);
  EXPECT_EQ(state["docks"][0]["places"].size(), 5u);
  // The whole output is one record per line, nothing else.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), static_cast<long>(records.size()));
}

TEST(SimulatorProgramTest, HumanAndSummaryOutputs) {
  TempDir dir;
  auto args = sim_test::WriteLevels(dir, {TinyLevel()});
  auto human = RunProgram(args);
  ASSERT_EQ(human.status, 0) << human.err;
  // The time is padded to eight columns with three decimals, so this match pins the column layout
  // as well as the text.
  EXPECT_NE(human.out.find("   0.017  action     settle  (line 1)\n"), std::string::npos)
      << human.out;
  EXPECT_NE(human.out.find("  state\n  level "), std::string::npos) << human.out;
  auto summary = RunProgram(With(args, {"--summary"}));
  ASSERT_EQ(summary.status, 0) << summary.err;
  EXPECT_EQ(std::count(summary.out.begin(), summary.out.end(), '\n'), 1) << summary.out;
  // Asking rfind to search from position 0 makes it a prefix test: the result is 0 only if the
  // output starts with this text.
  EXPECT_EQ(summary.out.rfind("level ", 0), 0u) << summary.out;
  auto help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("  play-hard "), std::string::npos);
}

// The first run plays the bundled solution and wins level 1. The second gets the same store and no
// script, so it can start at level 2 only by reading the saved progress.
TEST(SimulatorProgramTest, AStoreFileCarriesTheProgressToTheNextRun) {
#ifdef __EMSCRIPTEN__
  // The skip returns from the test at run time. The body below does not name the SQLite class, so
  // it still compiles in the web build and needs no #else.
  GTEST_SKIP() << "the store file is SQLite, which the web build leaves out";
#endif
  TempDir dir;
  std::string store = (dir.path() / "progress.db").string();
  std::string solution = game::GameContent::DefaultAssetsDir() + "/levels/solutions/1.sim";
  auto first = RunProgram({"--store", store, "--script", solution, "--summary"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out.rfind("level 1 (file 1): won at ", 0), 0u) << first.out;
  auto second = RunProgram({"--store", store, "--summary"});
  ASSERT_EQ(second.status, 0) << second.err;
  // Without a script the run just settles, so the second level is reported as still being played,
  // not won.
  EXPECT_EQ(second.out.rfind("level 2 (file 2): playing after ", 0), 0u) << second.out;
}

// A stored value that is not UTF-8 (a save a crash cut inside a character, a hand edit) is text
// the game moves aside; the JSON lines show its bytes escaped and the run goes on to the state.
TEST(SimulatorProgramTest, JsonLinesEscapeStoredTextThatIsNotUtf8) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the store file is SQLite, which the web build leaves out";
#else
  TempDir dir;
  const std::string store = (dir.path() / "progress.db").string();
  {
    // The inner scope destroys this store before the program opens the same file.
    auto opened = platform::storage::SqliteKeyValueStore::Open(store);
    ASSERT_TRUE(opened.store) << opened.error;
    // The bytes ff and fe cannot occur in UTF-8. The text around them is well-formed JSON, so the
    // bytes are the only reason for the reader to refuse it.
    opened.store->SetString(game::UserProfileConstant::KeyUserProgress, "{\"a\":\"\xff\xfe\"}");
    opened.store->Flush();
  }
  auto run = RunProgram({"--store", store, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto records = run.Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back()["type"], "state");
  // The reader's message quotes what it last read: the bad byte, shown as \xff.
  bool quoted = false;
  for (const auto& r : records) {
    // The search is for the written-out escape, a backslash and three letters, followed by the
    // closing quote. A raw byte in the output would not match, and the quote shows that the reader
    // stopped at the first bad byte, before fe.
    if (r["type"] == "log" && r["text"].get<std::string>().find("\\xff'") != std::string::npos)
      quoted = true;
  }
  EXPECT_TRUE(quoted) << run.out;
#endif
}

// The panel lines print the texts of the language in use: --lang over the locale.
TEST(SimulatorProgramTest, PanelLinesSpeakTheLanguageOfLang) {
  TempDir dir;
  auto levels = sim_test::WriteLevels(dir, {TinyLevel()});
  // The back action is what brings up the exit panel whose texts are compared.
  const std::string script = dir.Write("back.sim", "settle\nback\nwait 1\n");
  for (auto [language, caption, quit] :
       {std::tuple{"en", "Quit the game?", "Quit"}, std::tuple{"zh", "要退出游戏吗？", "退出"}}) {
    SCOPED_TRACE(language);
    auto run = RunProgram(With(levels, {"--lang", language, "--script", script}));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t line = run.out.find("ExitPanel shown");
    // This has to stop the test, since substr throws when it is given a start of npos.
    ASSERT_NE(line, std::string::npos) << run.out;
    // Cutting out the one line makes sure that both texts stand in the panel's own line and not
    // elsewhere in the output.
    const std::string panel = run.out.substr(line, run.out.find('\n', line) - line);
    EXPECT_NE(panel.find(caption), std::string::npos) << panel;
    EXPECT_NE(panel.find(quit), std::string::npos) << panel;
  }
}
