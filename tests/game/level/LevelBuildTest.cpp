// Building a baked level on the real headless scene: targets, trays, stacks, twins, the large
// board shift, the replay snapshot, and what a build does with content it cannot use.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/board/Plate.h"
#include "game/board/Tray.h"
#include "game/content/LevelPack.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/level/SaveJson.h"
#include "tests/game/level/LevelTestSupport.h"

namespace level_tests {
namespace {

using ColorTypeList = std::vector<game::ColorType>;

// The fifth name differs from the first only in its case. "Red" gives a colour and "red" gives
// NoColor, so names are matched by exact spelling and a bad one does not stop the level from being
// built.
TEST(LevelBuildTest, FiveTargetsAreAllListedAndTheFirstThreeShownAtTheSpawnPoint) {
  GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, Row(1), Stacks(4),
                                              {"Red", "Green", "Blue", "Yellow", "red"})}));
  f.Start();
  auto& lm = f.levels();
  auto& targets = lm.levelInfo->allTargets;
  ASSERT_EQ(targets.size(), 5u);
  const ColorTypeList expected = {game::ColorType::Red, game::ColorType::Green,
                                  game::ColorType::Blue, game::ColorType::Yellow,
                                  game::ColorType::NoColor};
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(i);
    game::Target* target = targets[i].get();
    ASSERT_NE(target, nullptr);
    // Targets past the third are built along with the others and merely kept inactive, so code
    // that walks allTargets meets racks that are not on show.
    EXPECT_EQ(target->gameObject()->activeSelf(), i < 3);
    EXPECT_EQ(target->transform()->parent(), lm.targetPosition1->parent());
    EXPECT_EQ(target->transform()->localPosition(), lm.targetSpawnPoint->localPosition());
    EXPECT_EQ(target->color, expected[i]) << "a misspelt colour name gives NoColor";
    EXPECT_EQ(target->targetData.quantity, 2);
  }
  EXPECT_EQ(targets[4]->targetData.color, "red") << "the text is kept as read";
}

TEST(LevelBuildTest, NineStacksInThreeTraysFillTwoTraysAndPutOneInPlaceZeroOfTheThird) {
  auto trays = Row(5);
  trays[1].mystery = true;
  GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, trays, Stacks(9), {"Red"})}));
  f.Start();
  auto& info = *f.levels().levelInfo;
  ASSERT_EQ(info.allTrays.size(), 5u);
  ASSERT_EQ(info.allPlates.size(), 9u);
  for (std::size_t i = 0; i < info.allPlates.size(); ++i) {
    SCOPED_TRACE(i);
    game::Plate* plate = info.allPlates[i].get();
    // Stacks fill the trays in file order, four to a tray: stack i goes to tray i / 4, place i %
    // 4. Stack 7 takes place 3 of tray 1, and stack 8 opens tray 2 at place 0.
    game::Tray* tray = info.allTrays[i / 4].get();
    EXPECT_EQ(plate->parentTray.get(), tray);
    EXPECT_EQ(plate->traySlotIdx, static_cast<int>(i % 4));
    EXPECT_EQ(plate->transform()->parent(), tray->slots[i % 4].get());
    EXPECT_EQ(plate->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(tray->plates[i % 4].get(), plate);
    // The test stacks cycle through the colour values 1, 2, 3: stack 0 has 1, stack 4 has 1 + 4 %
    // 3 = 2, stack 8 has 3. A stack put in the wrong order would therefore usually show up here as
    // well.
    EXPECT_EQ(plate->plateInfo.color, static_cast<game::ColorType>(1 + i % 3));
  }
  // A tray counts as full once all four places are taken, so the single stack on tray 2 leaves it
  // open.
  EXPECT_TRUE(info.allTrays[0]->isFull);
  EXPECT_TRUE(info.allTrays[1]->isFull);
  EXPECT_FALSE(info.allTrays[2]->isFull);
  EXPECT_EQ(info.allTrays[2]->plates.size(), 1u);
  EXPECT_TRUE(info.allTrays[3]->plates.empty());

  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    game::Tray* tray = info.allTrays[i].get();
    // The id starts again at 0 after every fourth tray: tray 4 has id 0, the same as tray 0. It
    // cannot serve as an index into allTrays or as a unique key.
    EXPECT_EQ(tray->id, static_cast<int>(i % 4));
    EXPECT_EQ(tray->transform()->parent(), f.levels().gameContents.get());
    EXPECT_EQ(tray->transform()->localPosition(),
              glm::vec3(3.0f * static_cast<float>(i), 0.0f, 0.0f));
    EXPECT_EQ(tray->isMystery, i == 1);
    EXPECT_EQ(tray->mysteryLid->activeSelf(), i == 1);
    // Both sides are booleans, so this checks two things at once: tray 1 wears the mystery
    // material, and no other tray does.
    EXPECT_EQ(tray->meshRenderer->sharedMaterial() == tray->mysteryMaterial, i == 1);
  }
  EXPECT_TRUE(f.levels().trayBase->activeSelf());
  EXPECT_EQ(info.levelNumber, "1");
  EXPECT_EQ(info.stackSize, 2);
  EXPECT_EQ(info.matchQuantity, 2);
  // Trays left without stacks, here 3 and 4, are valid content and report no error.
  EXPECT_TRUE(f.levels().lastLoadError().empty());
}

TEST(LevelBuildTest, TwinFlagsPairGreedilyFromTheFront) {
  auto stacks = Stacks(8);
  // Stacks 2 and 3 form a pair, and pairing goes on behind them. Stack 4 then finds its earlier
  // neighbour taken and the later one, 5, unflagged, so it ends up single in spite of its flag.
  stacks[2].twin = stacks[3].twin = stacks[4].twin = true;
  stacks[6].twin = true;  // its neighbours are not flagged: it stays single
  GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, Row(2), stacks, {"Red"})}));
  f.Start();
  auto& plates = f.levels().levelInfo->allPlates;
  ASSERT_EQ(plates.size(), 8u);
  EXPECT_TRUE(plates[2]->isTwin);
  EXPECT_TRUE(plates[3]->isTwin);
  // The link is read from the second stack of the pair back to the first. Code that starts from
  // the first one cannot take this check as proof of a link the other way.
  EXPECT_EQ(plates[3]->twin.get(), plates[2].get());
  EXPECT_FALSE(plates[4]->isTwin);
  EXPECT_TRUE(plates[4]->twin.IsUnset());
  EXPECT_FALSE(plates[6]->isTwin);
  for (int i : {0, 1, 5, 7}) EXPECT_FALSE(plates[static_cast<std::size_t>(i)]->isTwin) << i;
  // The snapshot keeps the pairs that formed, not the flags as read.
  auto& snapshot = f.levels().saveRef->data.allPlates;
  ASSERT_EQ(snapshot.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(snapshot[i].isTwin, i == 2 || i == 3) << i;
}

TEST(LevelBuildTest, SixteenTraysMoveTheBoardBackAndFifteenLeaveIt) {
  struct Case {
    int trays;
    float shift;
  };
  // The two cases sit on either side of the limit: 16 trays move the board by 0.75 towards
  // negative z, 15 leave it alone.
  for (Case c : {Case{16, 0.75f}, Case{15, 0.0f}}) {
    SCOPED_TRACE(c.trays);
    GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, Row(c.trays), Stacks(4), {"Red"})}));
    // The position has to be read before Start, because Start builds the level and with it moves
    // the board.
    const glm::vec3 before = f.levels().gameContents->position();
    f.Start();
    // The stored start position is the unshifted one even when the first level is large. Later
    // builds depend on that to put the board back.
    EXPECT_EQ(f.levels().initGameContentsPosition, before);
    const glm::vec3 after = f.levels().gameContents->position();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.z, before.z - c.shift);
  }
}

TEST(LevelBuildTest, ASmallBoardAfterALargeOneStandsWhereTheBoardStarted) {
  GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, Row(16), Stacks(4), {"Red"}),
                       GameFixture::LevelJson("2", 2, 2, Row(2), Stacks(4), {"Red"})}));
  f.Start();
  const glm::vec3 start = f.levels().initGameContentsPosition;
  EXPECT_FLOAT_EQ(f.levels().gameContents->position().z, start.z - 0.75f);
  f.levels().SkipLevel();
  f.Advance(0.2);
  ASSERT_EQ(f.levels().currentLevelNumberCycled, 2);
  // A board left as the large level placed it would be 0.75 off in z. The comparison is exact, so
  // the build has to return to the stored start position, not carry on from the current one.
  EXPECT_EQ(f.levels().gameContents->position(), start);
}

// What the player sees of a built level, in build order.
struct Layout {
  // Holds the colour text, not the enum value, so two different misspelt names still count as
  // different although both become NoColor.
  std::vector<std::string> targets;
  std::vector<glm::vec3> trayPositions;
  std::vector<bool> trayMystery;
  std::vector<game::PlateInfo> stacks;  // colour, size, mystery flag as built, twin as formed
  std::vector<int> twinOf;              // index of the partner recorded on the second of a pair
  // The defaulted comparison takes in each member, so a field added to Layout is compared without
  // further work. Positions must match exactly, with no tolerance.
  bool operator==(const Layout&) const = default;
};

// Copies plain values out of the live board. The result stays usable after RemoveItems has cleared
// the trays and stacks it was read from.
Layout LayoutOf(const game::LevelInfo& info) {
  Layout layout;
  for (auto& t : info.allTargets) layout.targets.push_back(t->targetData.color);
  for (auto& t : info.allTrays) {
    layout.trayPositions.push_back(t->transform()->localPosition());
    layout.trayMystery.push_back(t->isMystery);
  }
  for (auto& p : info.allPlates) {
    layout.stacks.push_back(
        {p->plateInfo.color, p->plateInfo.stackSize, p->plateInfo.isMystery, p->isTwin});
    // Partners are recorded as indices because a replay creates new objects, whose pointers could
    // never match the old ones. If stacks 5 and 6 pair, entry 6 holds 5; a stack with no recorded
    // partner keeps -1.
    int partner = -1;
    for (std::size_t j = 0; j < info.allPlates.size(); ++j) {
      if (p->twin.get() == info.allPlates[j].get()) partner = static_cast<int>(j);
    }
    layout.twinOf.push_back(partner);
  }
  return layout;
}

TEST(LevelBuildTest, ReplayRebuildsTheFirstLayoutWhateverTheChoiceDrawsAndWhateverChanged) {
  // Three different files; level 9 is past them, so every build draws a file at random.
  auto trays = Row(3);
  trays[2].mystery = true;
  auto stacks = Stacks(9);
  stacks[4].mystery = true;
  // Three flags in a row form one pair, 5 and 6, and leave 7 single. The replay must reproduce
  // that result.
  stacks[5].twin = stacks[6].twin = stacks[7].twin = true;
  // This size differs from the level's own stack size of 2, so a replay that fell back on the
  // level's value would be noticed.
  stacks[8].size = 5;
  std::vector<std::string> files = {
      GameFixture::LevelJson("1", 2, 2, trays, stacks, {"Red", "Blue"}),
      GameFixture::LevelJson("2", 3, 1, Row(1), Stacks(2), {"Green"}),
      GameFixture::LevelJson("3", 3, 1, Row(2), Stacks(5), {"Cyan"})};
  GameFixture f(Files(files, 9));
  f.Start();
  auto& lm = f.levels();
  ASSERT_TRUE(lm.isRecycled);
  const int firstChoice = lm.currentLevelNumberCycled;
  // Which file was drawn is not known in advance, so the expected layout is taken from the first
  // build instead of being written out.
  const Layout first = LayoutOf(*lm.levelInfo);
  const std::string firstName = lm.levelInfo->levelNumber;

  // Play changes the live board; the snapshot was taken at build time.
  lm.levelInfo->allTrays[0]->transform()->SetLocalPosition({9.0f, 9.0f, 9.0f});
  for (auto& tray : lm.levelInfo->allTrays) tray->isMystery = false;
  // The moved tray and the missing stack each make the live board differ from the recorded layout
  // whichever file was drawn. A replay that read the live board would fail the comparison below.
  lm.levelInfo->allPlates.erase(lm.levelInfo->allPlates.begin());

  lm.RemoveItems();  // the board reset of the restart event
  lm.ReloadLevel();
  // ReloadLevel only requests the replay. The flag stays up until the build has run in a later
  // frame, which is why time is advanced before the layout is read.
  EXPECT_TRUE(lm.replayGame);
  f.Advance(0.05);
  EXPECT_FALSE(lm.replayGame);
  EXPECT_EQ(lm.currentLevelNumberCycled, firstChoice) << "a replay makes no new choice";
  EXPECT_EQ(lm.lastLevel, firstChoice) << "the next draw avoids the file replayed";
  EXPECT_EQ(lm.levelInfo->levelNumber, firstName);
  EXPECT_EQ(LayoutOf(*lm.levelInfo), first);
  EXPECT_TRUE(lm.lastLoadError().empty());

  // And again: the replay's own snapshot is the same layout.
  lm.RemoveItems();
  // A second round catches anything the replay builds correctly but fails to save again.
  lm.ReloadLevel();
  f.Advance(0.05);
  EXPECT_EQ(LayoutOf(*lm.levelInfo), first);
}

// Content outside the rules of a level file: the game logs it, keeps it and stays playable.
TEST(LevelBuildTest, StacksThatCannotBePlacedAreLeftOutAndReported) {
  struct Case {
    const char* what;
    std::string level;
    std::size_t builtStacks;
    const char* errorFragment;
    std::vector<int> colours;  // of the built stacks, in order
  };
  // Two trays hold 2 x 4 = 8 stacks, so the ninth is the one left out.
  const std::string nine = GameFixture::LevelJson("1", 2, 2, Row(2), Stacks(9), {"Red"});
  // The five stacks have colours 1, 2, 3, 1, 2. Dropping index 1 leaves 1, 3, 1, 2, and dropping
  // index 4 leaves 1, 2, 3, 1.
  const std::string five = GameFixture::LevelJson("1", 2, 2, Row(2), Stacks(5), {"Red"});
  const Case cases[] = {
      {"more than four per tray",
       nine,
       8,
       "level1.json: allPlates: 9 stacks for 2 trays",
       {1, 2, 3, 1, 2, 3, 1, 2}},
      {"a stack of no plates",
       WithStackSize(five, 1, 0),
       4,
       "level1.json: allPlates[1].stackSize: 0 is below 1",
       {1, 3, 1, 2}},
      {"a negative stack size",
       WithStackSize(five, 4, -3),
       4,
       "level1.json: allPlates[4].stackSize: -3",
       {1, 2, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f(Files({c.level}));
    f.Start();
    auto& lm = f.levels();
    ASSERT_EQ(lm.levelInfo->allPlates.size(), c.builtStacks);
    std::vector<int> colours;
    for (std::size_t i = 0; i < c.builtStacks; ++i) {
      game::Plate* plate = lm.levelInfo->allPlates[i].get();
      colours.push_back(static_cast<int>(plate->plateInfo.color));
      // Places are counted over the stacks that were built, so a refused stack leaves no gap. With
      // index 1 refused, the stack at index 2 moves up to place 1 and the one at index 4 takes
      // place 3.
      EXPECT_EQ(plate->parentTray.get(), lm.levelInfo->allTrays[i / 4].get());
      EXPECT_EQ(plate->traySlotIdx, static_cast<int>(i % 4));
    }
    EXPECT_EQ(colours, c.colours);
    EXPECT_NE(lm.lastLoadError().find(c.errorFragment), std::string::npos) << lm.lastLoadError();
    EXPECT_TRUE(f.log().Contains(engine::LogLevel::Error, c.errorFragment));
    EXPECT_EQ(lm.saveRef->data.allPlates.size(), c.builtStacks) << "a replay builds what was built";
    EXPECT_EQ(f.services().analytics.reports().size(), 1u) << "the level is played";
  }
}

TEST(LevelBuildTest, ALevelThatCannotBeHadBuildsNothingAndTheGameGoesOn) {
  struct Case {
    const char* what;
    std::vector<std::string> levels;
    int startLevel;
    int recycledMinLevel;
    const char* errorFragment;
  };
  // The cases fail at different stages: text that does not parse, a field of the wrong type, a
  // readable level that breaks a rule (13 x 2 = 26 plates for 24 slots), and a number for which no
  // file exists.
  const Case cases[] = {
      {"not JSON", {"{\"levelNumber\": ", SmallLevel("2")}, 1, 1, "level1.json"},
      {"a wrong type",
       {WithStackSize(SmallLevel("1"), 2, "two"), SmallLevel("2")},
       1,
       1,
       "level1.json: allPlates[2].stackSize"},
      {"a target asking more plates than the rack has slots",
       {GameFixture::LevelJson("1", 13, 2, Row(1), {{1}, {1}, {2}, {2}}, {"Red", "Blue"}),
        SmallLevel("2")},
       1,
       1,
       "level1.json: matchQuantity: stackSize 13 x matchQuantity 2 asks 26 plates of each target, "
       "more than the 24 slots of a rack"},
      {"a chosen number with no file",
       {SmallLevel("1"), SmallLevel("2")},
       5,
       3,
       "level file 3 does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f(Files(c.levels, c.startLevel));
    // Must be set before Start, which makes the choice. In the last case level 5 is past the two
    // files and the minimum of 3 leads to file 3, which is not there.
    f.levels().recycledMinLevel = c.recycledMinLevel;
    f.Start();
    auto& lm = f.levels();
    EXPECT_NE(lm.lastLoadError().find(c.errorFragment), std::string::npos) << lm.lastLoadError();
    EXPECT_TRUE(f.log().Contains(engine::LogLevel::Error, c.errorFragment));
    // A failed load still leaves a levelInfo with empty lists, not a null one, so code that walks
    // the lists needs no special case.
    ASSERT_NE(lm.levelInfo, nullptr);
    EXPECT_TRUE(lm.levelInfo->allPlates.empty());
    EXPECT_TRUE(lm.levelInfo->allTrays.empty());
    EXPECT_TRUE(lm.levelInfo->allTargets.empty());
    f.Frame();
    EXPECT_EQ(f.scene().FindObjectOfType<game::Target>(true), nullptr) << "no rack is left up";
    EXPECT_FALSE(lm.isHardLevel);
    EXPECT_TRUE(f.services().analytics.reports().empty())
        << "no start is reported for a level that is not there";
    // The label shows the player's level, not the file chosen: in the last case it reads 5
    // although file 3 was asked for.
    EXPECT_EQ(lm.levelText->text, "关卡 " + std::to_string(c.startLevel));
    f.Advance(0.5);

    // The player can still move on: a skip builds the next level.
    lm.recycledMinLevel = 1;
    lm.SkipLevel();
    f.Advance(0.2);
    EXPECT_TRUE(lm.lastLoadError().empty()) << lm.lastLoadError();
    // Each of the valid small levels has four stacks, so the count holds whichever of them the
    // skip leads to.
    EXPECT_EQ(lm.levelInfo->allPlates.size(), 4u);
  }
}

// The page reads a level of its pack only when it builds it: a broken line is met then, and is
// refused as a broken file is, naming the pack and the line; the levels beside it play.
TEST(LevelBuildTest, ABrokenLevelOfThePackIsRefusedWhenItIsBuilt) {
  GameFixture f(Files({SmallLevel("1"), SmallLevel("2"), SmallLevel("3")}, 2));
  auto& prefabs = f.game().content().prefabs;
  // The pack is put in place after the fixture is made but before Start, so the first build
  // already reads from it.
  prefabs.levelPackName = "levels/levels.pack";
  prefabs.packedLevels = game::SplitLevelPack({prefabs.levelPackName,
                                               "1\t1\t1\t2\t2\tCCCC\tC\t0,0,0\n"
                                               "2\t2\t1\t2\t2\tCC!C\tC\t0,0,0\n"
                                               "3\t3\t1\t2\t2\tCCC\tC\t0,0,0\n"},
                                              "levels");
  // The file list is rebuilt with one entry per pack line, in the same order, so level numbers
  // still fit. The entries carry no content, which leaves the pack as the source of the levels.
  prefabs.processedLevelDataFiles.clear();
  for (const auto& line : prefabs.packedLevels)
    prefabs.processedLevelDataFiles.push_back({line.name, {}});
  f.Start();
  auto& lm = f.levels();
  // The number after the pack's name is the line, here the second, whose plates field "CC!C"
  // contains a character that is no stack code. Splitting the pack beforehand did not report it.
  const std::string error = "levels/levels.pack:2: plates: bad stack code";
  EXPECT_NE(lm.lastLoadError().find(error), std::string::npos) << lm.lastLoadError();
  EXPECT_TRUE(f.log().Contains(engine::LogLevel::Error, error));
  EXPECT_TRUE(lm.levelInfo->allPlates.empty());
  f.Frame();
  EXPECT_EQ(f.scene().FindObjectOfType<game::Target>(true), nullptr);
  EXPECT_TRUE(f.services().analytics.reports().empty()) << "the broken level is not played";

  lm.SkipLevel();
  f.Advance(0.2);
  EXPECT_TRUE(lm.lastLoadError().empty()) << lm.lastLoadError();
  EXPECT_EQ(lm.levelInfo->allPlates.size(), 3u) << "the next line of the pack is played";
}

}  // namespace
}  // namespace level_tests
