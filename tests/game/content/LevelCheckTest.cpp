/*
 * Checks the level checker: which faults it reports, with what key path and wording, and what its
 * summary says. Most tests start from SoundLevel, change a few fields and pass the result to
 * CheckLevel, which works on data already in memory; CheckLevelFile takes JSON text, so it also
 * meets what the reader refuses. Problems make a level unsound, while warnings leave it sound. The
 * helper levels keep plates and targets in balance, because any imbalance would add problems of
 * its own to the lists compared here.
 */
#include "game/content/LevelCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/storage/Json.h"
#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"

namespace game {
namespace {

// A missing file is recorded as a failure and the function goes on with empty text, because the
// fatal ASSERT macros cannot be used in a function that returns a value.
AllColors BundledPalette() {
  const std::string path = GameContentPaths::Bundled().paletteFile;
  auto text = ReadTextFile(path);
  EXPECT_TRUE(text) << path;
  return AllColors::Load({path, text.value_or("")});
}

// The default size of 3 matches the stackSize of SoundLevel, so a default stack fits its balance.
PlateInfo Stack(ColorType color, std::int32_t size = 3, bool mystery = false, bool twin = false) {
  return {color, size, mystery, twin};
}

TrayData TrayAt(float x, float y, float z, bool mystery = false) { return {0, {x, y, z}, mystery}; }

// Sound: one tray of two red and two blue stacks of three, two targets of two stacks each.
ProcessedLevelData SoundLevel() {
  ProcessedLevelData level;
  level.levelNumber = "4";
  level.boxSize = 1;
  level.stackSize = 3;
  level.matchQuantity = 2;
  // Two stacks of 3 give 6 plates of each colour, and the one target of that colour takes
  // stackSize 3 x matchQuantity 2 = 6. The four stacks exactly fill the single tray. A change to
  // one of these numbers therefore has to be made up elsewhere if a test wants no second problem.
  level.allPlates = {Stack(ColorType::Red), Stack(ColorType::Red), Stack(ColorType::Blue),
                     Stack(ColorType::Blue)};
  level.allTargets = {{"Red", 2}, {"Blue", 2}};
  level.allTrays = {TrayAt(0, 0, 0)};
  return level;
}

// Gives path and message together, for tests that pin the exact wording.
std::vector<std::string> Texts(const std::vector<LevelProblem>& problems) {
  std::vector<std::string> texts;
  for (const LevelProblem& problem : problems) texts.push_back(problem.Text());
  return texts;
}

// Gives the key paths alone, for tests where the place matters and the wording does not.
std::vector<std::string> Paths(const std::vector<LevelProblem>& problems) {
  std::vector<std::string> paths;
  for (const LevelProblem& problem : problems) paths.push_back(problem.path);
  return paths;
}

TEST(LevelCheckTest, EveryBundledLevelIsSound) {
  const AllColors palette = BundledPalette();
  const std::vector<TextAsset> files =
      GameContent::ReadLevelFolder(GameContentPaths::Bundled().levelsDir);
  // Without this an empty folder would pass, as the loop below would never run.
  ASSERT_FALSE(files.empty());
  for (const TextAsset& file : files) {
    LevelCheckResult result = CheckLevelFile(file, palette);
    EXPECT_TRUE(result.sound()) << file.name << ":\n  "
                                << testing::PrintToString(Texts(result.problems));
    EXPECT_NE(result.summary.find("level \""), std::string::npos) << file.name;
  }
}

TEST(LevelCheckTest, SummaryGroupsTraysByHeightAndCountsColoursMysteriesAndTwins) {
  ProcessedLevelData level;
  level.levelNumber = "12a";
  level.stackSize = 2;
  level.matchQuantity = 1;
  // Listed out of height order, and one height written a hair off: still three layers.
  level.allTrays = {TrayAt(0, 1.5f, 0), TrayAt(-2, 0, 0, true), TrayAt(2, 0, 0),
                    TrayAt(1, 0.7500001f, 0), TrayAt(-1, 0.75f, 0)};
  // Red is listed after Cream here, yet the summary names Red first, so its order is not that of
  // the stacks. The two Red flags stand side by side and make one twin pair.
  level.allPlates = {Stack(ColorType::Cream, 2, true), Stack(ColorType::Red, 2, false, true),
                     Stack(ColorType::Red, 2, false, true), Stack(ColorType::Cream, 2)};
  // Each target takes stackSize 2 x matchQuantity 1 = 2 plates, so two targets a colour use up the
  // 4 plates of its two stacks.
  level.allTargets = {{"Red", 2}, {"Cream", 2}, {"Red", 2}, {"Cream", 2}};

  LevelCheckResult result = CheckLevel(level, BundledPalette());

  EXPECT_TRUE(result.sound()) << testing::PrintToString(Texts(result.problems));
  EXPECT_EQ(result.summary,
            "level \"12a\" (hard), trays per layer [2, 2, 1], 4 stacks, plates Red 4 Cream 4, "
            "targets Red 2 Cream 2, "
            "mystery stacks 1, mystery trays 1, twin pairs 1");
  EXPECT_NE(CheckLevel(SoundLevel(), BundledPalette()).summary.find("\"4\" (not hard)"),
            std::string::npos);
}

// One way to spoil a sound level: breakIt edits the level in place, and problems holds the texts
// expected from the checker.
struct BrokenCase {
  const char* what;
  std::function<void(ProcessedLevelData&)> breakIt;
  std::vector<std::string> problems;  // every problem, in order
};

TEST(LevelCheckTest, ReportsEveryProblemWithItsKeyPath) {
  // Plates are balanced by the colour a name reads as. That is why the target named "red" gives
  // three problems: the bad name, 6 plates short for NoColor, and 6 Red plates that no target
  // takes.
  const std::vector<BrokenCase> cases = {
      {"a stack below one plate",
       [](ProcessedLevelData& l) {
         // The stack cut to 0 loses 3 Blue plates, so a fifth stack brings them back and a second
         // tray gives it a place. What remains is the size problem alone.
         l.allPlates[3].stackSize = 0;
         l.allPlates.push_back(Stack(ColorType::Blue, 3));
         l.allTrays.push_back(TrayAt(2, 0, 0));
       },
       {"allPlates[3].stackSize: 0 is below 1"}},
      {"a stack colour with no palette entry, and its target's",
       [](ProcessedLevelData& l) {
         // Stacks and target change colour together, so 6 plates still meet a target of 6 and no
         // balance problem joins the three about the palette.
         l.allPlates[2].color = l.allPlates[3].color = ColorType::Lavender;
         l.allTargets[1].color = "Lavender";
       },
       {"allPlates[2].color: 9 (Lavender) has no palette entry",
        "allPlates[3].color: 9 (Lavender) has no palette entry",
        "allTargets[1].color: \"Lavender\" has no palette entry"}},
      {"NoColor as a stack and a target colour",
       [](ProcessedLevelData& l) {
         // Again both sides change, which keeps the balance at 6 to 6 and leaves just the colour
         // problems.
         l.allPlates[0].color = l.allPlates[1].color = ColorType::NoColor;
         l.allTargets[0].color = "NoColor";
       },
       {"allPlates[0].color: 0 is NoColor, not a plate colour",
        "allPlates[1].color: 0 is NoColor, not a plate colour",
        "allTargets[0].color: \"NoColor\" is not a plate colour"}},
      {"a target colour in the wrong letter case",
       [](ProcessedLevelData& l) { l.allTargets[0].color = "red"; },
       {"allTargets[0].color: \"red\" is not a colour name (it would read as NoColor)",
        "allTargets: NoColor: the stacks hold 0 plates and the targets take 6 (1 target x "
        "stackSize 3 x matchQuantity "
        "2): 6 plates short",
        "allPlates: Red: the stacks hold 6 plates and the targets take 0 (0 targets x stackSize 3 "
        "x matchQuantity 2): "
        "6 plates too many"}},
      {"stacks past four to a tray",
       [](ProcessedLevelData& l) {
         // The four extra stacks bring 12 Red plates and the two extra targets take 2 x 6 = 12.
         // The missing tray is reported once, at the first stack without a place, not once for
         // each of the four.
         for (int i = 0; i < 4; ++i) l.allPlates.push_back(Stack(ColorType::Red));
         l.allTargets.push_back({"Red", 2});
         l.allTargets.push_back({"Red", 2});
       },
       {"allPlates[4]: no tray left for this stack: stacks fill the trays four to a tray, so 1 "
        "trays take 4 stacks, "
        "and the level has 8"}},
      {"a twin flag with no partner",
       [](ProcessedLevelData& l) { l.allPlates[1].isTwin = true; },
       {"allPlates[1].isTwin: flagged as a twin but has no partner (twins pair with the next "
        "flagged stack, from the "
        "front of the list)"}},
      {"level fields below one, and plates then left over",
       [](ProcessedLevelData& l) {
         // A target now takes 0 x -1 = 0 plates, so the 6 plates of each colour are left over and
         // are reported besides the two bad fields.
         l.stackSize = 0;
         l.matchQuantity = -1;
       },
       {"stackSize: 0 is below 1", "matchQuantity: -1 is below 1",
        "allPlates: Red: the stacks hold 6 plates and the targets take 0 (1 target x stackSize 0 x "
        "matchQuantity -1): "
        "6 plates too many",
        "allPlates: Blue: the stacks hold 6 plates and the targets take 0 (1 target x stackSize 0 "
        "x matchQuantity -1): "
        "6 plates too many"}},
      {"a target asking more plates than a rack has slots",
       [](ProcessedLevelData& l) {
         // The stacks grow along with the level field: two stacks of 13 hold the 26 plates one
         // target takes, so the balance holds and only the rack limit is broken.
         l.stackSize = 13;
         for (PlateInfo& plate : l.allPlates) plate.stackSize = 13;
       },
       {"matchQuantity: stackSize 13 x matchQuantity 2 asks 26 plates of each target, more than "
        "the 24 slots of a rack: a full target would never leave"}},
      {"no trays at all",
       [](ProcessedLevelData& l) { l.allTrays.clear(); },
       {"allTrays: the level has no trays",
        "allPlates[0]: no tray left for this stack: the level has no trays"}},
  };
  AllColors palette = BundledPalette();
  // Taken out of this copy so that the Lavender case has no entry to find, whatever the bundled
  // file lists. No other case here uses that colour.
  std::erase_if(palette.colors,
                [](const ColorDetails& c) { return c.colorType == ColorType::Lavender; });
  for (const BrokenCase& c : cases) {
    // Built anew for each case, so one edit cannot leak into the next.
    ProcessedLevelData level = SoundLevel();
    c.breakIt(level);
    LevelCheckResult result = CheckLevel(level, palette);
    EXPECT_FALSE(result.sound()) << c.what;
    // Compares the whole list, so an extra problem or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(Texts(result.problems), c.problems) << c.what;
  }
}

// Every count of a file makes objects, so the loader refuses one beyond its bound (the first, as
// the checker's only problem for the file) and the checker lists each among the level's problems.
TEST(LevelCheckTest, CountsBeyondWhatTheGameBuildsAreRefusedByTheLoaderAndTheChecker) {
  // The largest 32-bit signed value: multiplying it by the matchQuantity of 2 would no longer fit
  // in 32 bits.
  constexpr std::int32_t kHuge = 2147483647;
  // The tray, target and stack lists are each one entry past their limit. The limit of 85 for
  // matchQuantity goes with the stackSize of 3 that SoundLevel sets.
  const std::vector<BrokenCase> cases = {
      {"a level stackSize of 2147483647",
       [](ProcessedLevelData& l) { l.stackSize = kHuge; },
       {"stackSize: 2147483647 is above 64, the most plates a target takes from one stack"}},
      {"a stack of 2147483647 plates",
       [](ProcessedLevelData& l) { l.allPlates[2].stackSize = kHuge; },
       {"allPlates[2].stackSize: 2147483647 is above 64, the most plates a stack holds"}},
      {"a target of more slots than a target has",
       [](ProcessedLevelData& l) { l.matchQuantity = 100; },
       {"matchQuantity: 100 is above 85, the most stacks a target takes at this stackSize"}},
      {"more trays than a board holds",
       [](ProcessedLevelData& l) { l.allTrays.resize(1025, TrayAt(0, 0, 0)); },
       {"allTrays: 1025 is above 1024, the most trays a level holds"}},
      {"more targets than a level holds",
       [](ProcessedLevelData& l) {
         l.allTargets.resize(4097, {"Red", 2});
       },
       {"allTargets: 4097 is above 4096, the most targets a level holds"}},
      {"more stacks than a level holds",
       [](ProcessedLevelData& l) { l.allPlates.resize(4097, Stack(ColorType::Red)); },
       {"allPlates: 4097 is above 4096, the most stacks a level holds"}},
  };
  const AllColors palette = BundledPalette();
  for (const BrokenCase& c : cases) {
    ProcessedLevelData level = SoundLevel();
    c.breakIt(level);
    const std::vector<std::string> problems = Texts(CheckLevel(level, palette).problems);
    // Searches instead of comparing lists, because these edits also upset the balance or run out
    // of trays, and CheckLevel may report that too.
    for (const std::string& expected : c.problems) {
      EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end())
          << c.what << ": " << expected;
    }
    // Writes the level out and reads it back, so here the loader meets the bad count first. It
    // gives up at that point, which leaves one problem and no summary.
    const LevelCheckResult file =
        CheckLevelFile({"levels/4.json", WriteProcessedLevelData(level, false)}, palette);
    EXPECT_EQ(Texts(file.problems), c.problems) << c.what;
    EXPECT_TRUE(file.summary.empty()) << c.what;
  }
}

TEST(LevelCheckTest, ATargetMayAskAsManyPlatesAsTheRackHasSlotsAndNoMore) {
  struct Case {
    const char* what;
    int stackSize;
    int rackSlots;
    bool sound;
  };
  // The limit is inclusive: 12 x 2 = 24 plates just fill 24 slots, while 13 x 2 = 26 need a rack
  // of 26.
  const Case cases[] = {
      {"12 x 2 on 24 slots", 12, 24, true},
      {"13 x 2 on 24 slots", 13, 24, false},
      {"13 x 2 on a rack of 26 slots", 13, 26, true},
  };
  for (const Case& c : cases) {
    ProcessedLevelData level = SoundLevel();
    level.stackSize = c.stackSize;
    // Stacks follow the level's stackSize, so two of them always match one target and the rack
    // limit is the one thing tested.
    for (PlateInfo& plate : level.allPlates) plate.stackSize = c.stackSize;
    SceneTuning tuning;
    tuning.rackSlots = c.rackSlots;
    LevelCheckResult result = CheckLevel(level, BundledPalette(), tuning);
    EXPECT_EQ(result.sound(), c.sound) << c.what;
    EXPECT_EQ(Paths(result.problems),
              c.sound ? std::vector<std::string>{} : std::vector<std::string>{"matchQuantity"})
        << c.what;
  }
}

TEST(LevelCheckTest, ColourBalanceReportsSurplusAndShortfallWithNumbers) {
  ProcessedLevelData level = SoundLevel();
  level.allPlates[1].color = ColorType::Blue;  // Red 3, Blue 9; each target takes 3 x 2 = 6
  LevelCheckResult result = CheckLevel(level, BundledPalette());
  // A shortage is reported under allTargets and a surplus under allPlates, so one recoloured stack
  // gives one problem of each kind.
  EXPECT_EQ(Texts(result.problems),
            (std::vector<std::string>{
                "allTargets: Red: the stacks hold 3 plates and the targets take 6 (1 target x "
                "stackSize 3 x matchQuantity 2): 3 plates short",
                "allPlates: Blue: the stacks hold 9 plates and the targets take 6 (1 target x "
                "stackSize 3 x matchQuantity 2): 3 plates too many"}));

  // Plates are counted one by one, not by stack: two stacks of four and one of two make 10 plates.
  level = SoundLevel();
  // Each target now takes 5 x 2 = 10 plates. Red has 4 + 6 and Blue 2 + 8, so both balance
  // although no stack holds exactly 5.
  level.stackSize = 5;
  level.allPlates[0].stackSize = 4;
  level.allPlates[1].stackSize = 6;
  level.allPlates[2].stackSize = 2;
  level.allPlates[3].stackSize = 8;
  EXPECT_TRUE(CheckLevel(level, BundledPalette()).sound());
}

TEST(LevelCheckTest, TwinsPairGreedilyFromTheFrontOverConsecutiveFlags) {
  // In the second row the pair is a Red and a Blue stack, so pairing goes by position and not by
  // colour. In the fourth row an unflagged stack stands between the two flags, and neither finds a
  // partner.
  const std::vector<std::pair<std::vector<bool>, std::vector<std::string>>> cases = {
      {{true, true, false, false}, {}},
      {{false, true, true, true}, {"allPlates[3].isTwin"}},  // 1+2 pair, 3 is left
      {{true, true, true, true}, {}},
      {{true, false, true, false}, {"allPlates[0].isTwin", "allPlates[2].isTwin"}},
      {{false, false, false, true}, {"allPlates[3].isTwin"}},
  };
  for (const auto& [flags, unpaired] : cases) {
    ProcessedLevelData level = SoundLevel();
    for (std::size_t i = 0; i < flags.size(); ++i) level.allPlates[i].isTwin = flags[i];
    LevelCheckResult result = CheckLevel(level, BundledPalette());
    EXPECT_EQ(Paths(result.problems), unpaired) << testing::PrintToString(flags);
    // Flags that are not reported must have paired up: in the second row 3 flags less 1 unpaired
    // leave 2, which is one pair. Without pairs the summary still says "twin pairs 0".
    const int pairs =
        static_cast<int>(std::count(flags.begin(), flags.end(), true) - unpaired.size()) / 2;
    EXPECT_NE(result.summary.find("twin pairs " + std::to_string(pairs)), std::string::npos)
        << result.summary;
  }
}

TEST(LevelCheckTest, FileThatDoesNotReadGivesOneProblemAtTheReadersKeyPath) {
  engine::Json json = engine::Json::parse(WriteProcessedLevelData(SoundLevel()));
  // Edited in the JSON because the level struct stores a number here and could not hold a string.
  json["allPlates"][3]["stackSize"] = "3";
  const std::string text = json.dump();

  LevelCheckResult result = CheckLevelFile({"levels/4.json", text}, BundledPalette());
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0].path, "allPlates[3].stackSize");
  EXPECT_FALSE(result.problems[0].message.empty());
  EXPECT_TRUE(result.summary.empty());

  // Text cut off in the middle is not JSON at all, yet it too comes back as one problem in the
  // result rather than as an exception.
  result = CheckLevelFile({"levels/4.json", "{\"levelNumber\": "}, BundledPalette());
  EXPECT_EQ(result.problems.size(), 1u);
  EXPECT_FALSE(result.sound());

  // The same level without the edit passes, so the string was what the reader refused above.
  EXPECT_TRUE(
      CheckLevelFile({"levels/4.json", WriteProcessedLevelData(SoundLevel())}, BundledPalette())
          .sound());
}

// Red targets for a level of red one-plate stacks, four stacks to a target, so every target fits
// on a rack.
void ServeFourStacksPerTarget(ProcessedLevelData& level) {
  // A target takes 1 x 4 = 4 plates, one from each of four stacks. The number of stacks has to be
  // a multiple of four, since the division drops a remainder and those plates would be left over.
  // Call this after the stacks are in place.
  level.stackSize = 1;
  level.matchQuantity = 4;
  level.allTargets.assign(level.allPlates.size() / 4, TargetData{"Red", 4});
}

// Bottom trays 0 to 3 in a row 2 apart, fillers at height 0 after them, then one upper tray over
// the seam of trays 0 and 1 at list position `coverAt`.
ProcessedLevelData LevelWithCoverAt(std::size_t coverAt) {
  // coverAt must be at least 4; a smaller value would put the cover among the bottom trays and
  // shift their positions. With 6 the list is four bottom trays, two fillers and the cover: 7
  // trays, 28 stacks and 7 targets.
  ProcessedLevelData level = SoundLevel();
  level.allTrays.clear();
  for (int i = 0; i < 4; ++i) level.allTrays.push_back(TrayAt(2.0f * i, 0, 0));
  // Fillers lie 6 away in z, clear of the cover, so they change list positions without adding
  // covered stacks.
  while (level.allTrays.size() < coverAt)
    level.allTrays.push_back(TrayAt(2.0f * level.allTrays.size(), 0, 6));
  level.allTrays.insert(level.allTrays.begin() + static_cast<std::ptrdiff_t>(coverAt),
                        TrayAt(1, 0.75f, 0));
  level.allPlates.clear();
  for (std::size_t i = 0; i < 4 * level.allTrays.size(); ++i)
    level.allPlates.push_back(Stack(ColorType::Red, 1));
  ServeFourStacksPerTarget(level);
  return level;
}

TEST(LevelCheckTest, WarnsWhenACoveringTrayIsListedOutOfTheReCheckReach) {
  const AllColors palette = BundledPalette();

  // Five places after tray 1 and six after tray 0: only the cover of tray 0 is out of reach.
  LevelCheckResult result = CheckLevel(LevelWithCoverAt(6), palette);
  // The level stays sound: an order that the re-check cannot reach is a warning, not a problem.
  EXPECT_TRUE(result.sound()) << testing::PrintToString(Texts(result.problems));
  ASSERT_EQ(result.warnings.size(), 1u) << testing::PrintToString(Texts(result.warnings));
  EXPECT_EQ(result.warnings[0].path, "allTrays[6]");
  EXPECT_NE(result.warnings[0].message.find(
                "covers stacks of allTrays[0] but is listed 6 places after it"),
            std::string::npos);

  // Now tray 0 is five places before the cover, which is still within reach, so five is the
  // longest distance that gives no warning.
  result = CheckLevel(LevelWithCoverAt(5), palette);
  EXPECT_TRUE(result.warnings.empty()) << testing::PrintToString(Texts(result.warnings));

  // Listed before a tray it covers: that tray is not re-checked when it vanishes. Layer two at
  // position 4 over layer one at position 5, which covers bottom trays 0 and 1 within reach.
  ProcessedLevelData before = LevelWithCoverAt(5);
  // Replaces the filler at position 4, so the tray count and the plate balance stay as they were.
  before.allTrays[4] = TrayAt(1, 1.5f, 0);
  result = CheckLevel(before, palette);
  EXPECT_TRUE(result.sound()) << testing::PrintToString(Texts(result.problems));
  ASSERT_EQ(result.warnings.size(), 1u) << testing::PrintToString(Texts(result.warnings));
  EXPECT_EQ(result.warnings[0].path, "allTrays[4]");
  EXPECT_NE(result.warnings[0].message.find("covers stacks of allTrays[5] but is listed before it"),
            std::string::npos);
}

TEST(LevelCheckTest, WarnsAboutAMysteryTrayWithNoNeighbourToOpenIt) {
  // A neighbour helps if it is not a mystery tray or can itself be opened. In the last row tray 2
  // opens tray 1, which then opens tray 0; in the third row two mystery trays have just each
  // other, so both are warned about.
  const std::vector<std::pair<std::vector<TrayData>, std::vector<std::string>>> cases = {
      {{TrayAt(0, 0, 0, true), TrayAt(2, 0, 2)}, {}},                         // diagonal neighbour
      {{TrayAt(0, 0, 0, true), TrayAt(4, 0, 0)}, {"allTrays[0].isMystery"}},  // two trays away
      {{TrayAt(0, 0, 0, true), TrayAt(2, 0, 0, true)},
       {"allTrays[0].isMystery", "allTrays[1].isMystery"}},
      {{TrayAt(0, 0, 0), TrayAt(1, 0.75f, 0, true)}, {}},  // the tray below counts as well
      {{TrayAt(0, 0, 0, true), TrayAt(2, 0, 0, true), TrayAt(4, 0, 0)}, {}},  // opened in a chain
  };
  for (const auto& [trays, warned] : cases) {
    ProcessedLevelData level = SoundLevel();
    // The four stacks of SoundLevel stay, whatever the number of trays. Only the warnings are
    // compared, so nothing else has to fit the new trays.
    level.allTrays = trays;
    const LevelCheckResult result = CheckLevel(level, BundledPalette());
    EXPECT_EQ(Paths(result.warnings), warned) << testing::PrintToString(Texts(result.warnings));
  }
}

TEST(LevelCheckTest, ABottomTrayNeverCoversItsNeighbours) {
  // Trays of one layer 2 apart: no stack is covered by a neighbour, and none by its own tray.
  ProcessedLevelData level = SoundLevel();
  // If neighbours were taken to cover each other, the one listed first would cover a tray listed
  // after it and raise a warning, as in the order test above.
  level.allTrays = {TrayAt(0, 0, 0), TrayAt(2, 0, 0), TrayAt(0, 0, 2), TrayAt(2, 0, 2),
                    TrayAt(4, 0, 0), TrayAt(6, 0, 0), TrayAt(8, 0, 0)};
  // Seven trays take 28 one-plate stacks, which the helper below matches with 7 targets of 4
  // plates, so the level is sound apart from what is tested.
  level.allPlates.assign(4 * level.allTrays.size(), Stack(ColorType::Red, 1));
  ServeFourStacksPerTarget(level);
  LevelCheckResult result = CheckLevel(level, BundledPalette());
  EXPECT_TRUE(result.sound()) << testing::PrintToString(Texts(result.problems));
  EXPECT_TRUE(result.warnings.empty()) << testing::PrintToString(Texts(result.warnings));
}

}  // namespace
}  // namespace game
