// The gameplay rules on a small headless board: placement, docks, the target queue, win, loss and
// clean-up.

#include <gtest/gtest.h>

#include <ostream>

#include "game/progress/UserProgressModel.h"

#include "engine/core/Log.h"
#include "tests/game/gameplay/GameplayTestScene.h"

namespace game {
namespace {

using testing::GameplayTestScene;
using testing::kPosition1;
using testing::kPosition2;
using testing::kSpawn;
// One-letter names let a dock's five places be written as one row, with place 0 first.
constexpr ColorType R = ColorType::Red;
constexpr ColorType B = ColorType::Blue;
constexpr ColorType G = ColorType::Green;
constexpr ColorType Y = ColorType::Yellow;
constexpr ColorType P = ColorType::Purple;
constexpr ColorType K = ColorType::Pink;
// In an expected row this marks a place without a plate. It is also the colour of a dock that has
// been emptied.
constexpr ColorType O = ColorType::NoColor;
using Colors = std::vector<ColorType>;

// --- Start of a level ---------------------------------------------------------------------------

TEST(CoreGameplayStart, OneTargetHasNoNextAndOnlyTheCurrentMovesIn) {
  // The number given to the board is how many plates fill one target.
  GameplayTestScene board(3);
  engine::Ref<Target> only(board.AddTarget(R));
  board.StartLevel(9);
  EXPECT_EQ(board.core->currentTarget.get(), only);
  EXPECT_FALSE(board.core->nextTarget);
  EXPECT_TRUE(board.core->isSlotEnabled) << "plates may be placed while the first target moves in";

  // The move in takes about 0.4 s, so 0.2 s is on the way and 0.45 s in total is past the end.
  // Midway only the bounds of x are checked, which leaves the easing free to change.
  board.scene.Advance(0.2);
  glm::vec3 halfway = only->transform()->localPosition();
  EXPECT_GT(halfway.x, kSpawn.x);
  EXPECT_LT(halfway.x, kPosition1.x);
  EXPECT_TRUE(only->trail->activeSelf());
  board.scene.Advance(0.25);
  EXPECT_EQ(only->transform()->localPosition(), kPosition1);
  EXPECT_FALSE(only->trail->activeSelf()) << "the trail is hidden on arrival";
}

TEST(CoreGameplayStart, CurrentAndNextMoveToTheirAnchors) {
  GameplayTestScene board(3);
  Target* first = board.AddTarget(R);
  Target* second = board.AddTarget(B);
  Target* third = board.AddTarget(G);
  board.StartLevel(1);
  // Only the first two targets of the queue get an anchor. The third keeps its spawn position
  // until the queue moves up.
  EXPECT_EQ(board.core->nextTarget.get(), second);
  board.scene.Advance(0.45);
  EXPECT_EQ(first->transform()->localPosition(), kPosition1);
  EXPECT_EQ(second->transform()->localPosition(), kPosition2);
  EXPECT_EQ(third->transform()->localPosition(), kSpawn)
      << "queued targets wait at the spawn point";
}

// The second field is a count, so the docks with an index below it are open and the rest are
// locked.
struct DockUnlockCase {
  int level;
  int unlocked;
};
// GoogleTest finds this function through the argument's namespace and uses it to describe a
// failing case; without it the raw bytes would be printed.
void PrintTo(const DockUnlockCase& c, std::ostream* os) {
  *os << "level " << c.level << ", " << c.unlocked << " docks";
}
class CoreGameplayDockUnlock : public ::testing::TestWithParam<DockUnlockCase> {};

// The levels sit on both sides of each step: 3 and 4 for the fourth dock, 8 and 9 for the fifth.
// For level 4 the count is 4, so dock 3 is open and dock 4 is still locked.
TEST_P(CoreGameplayDockUnlock, LevelNumberDecidesTheUnlockedDocksAndLockCaptions) {
  GameplayTestScene board(3);
  board.AddTarget(R);
  board.StartLevel(GetParam().level);
  EXPECT_EQ(board.core->maxItemsForQueue, GetParam().unlocked);
  for (int d = 0; d < testing::kDocks; ++d) {
    Docks* dock = board.docks[static_cast<std::size_t>(d)];
    const bool locked = d >= GetParam().unlocked;
    EXPECT_EQ(dock->isLocked, locked) << "dock " << d;
    // Not every dock needs a lock sign. The isLocked flag above is checked for all of them, the
    // sign and its caption only where there is one.
    if (dock->lockObject) {
      EXPECT_EQ(dock->lockObject->activeSelf(), locked) << "dock " << d;
      if (locked) {
        EXPECT_EQ(dock->lockText->text, d == 3 ? "Lv. 4" : "Lv. 8");
      }
    }
  }
  EXPECT_EQ(board.core->HasEmptyDocks(), true) << "empty docks at the start";
}

INSTANTIATE_TEST_SUITE_P(DefaultUnlockLevels, CoreGameplayDockUnlock,
                         ::testing::Values(DockUnlockCase{1, 3}, DockUnlockCase{3, 3},
                                           DockUnlockCase{4, 4}, DockUnlockCase{8, 4},
                                           DockUnlockCase{9, 5}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // parts are joined without spaces, as in "Level4Has4Docks".
                           return "Level" + std::to_string(info.param.level) + "Has" +
                                  std::to_string(info.param.unlocked) + "Docks";
                         });

// --- Placement ----------------------------------------------------------------------------------

TEST(CoreGameplayPlacement, ThreeRedPlatesOnTwoFreeSlotsRetireTheTargetAndDockTheTop) {
  GameplayTestScene board(2);
  Target* red = board.AddTarget(R);
  Target* blue = board.AddTarget(B);
  // A Ref turns false once its object is destroyed, so it can still be asked at the end of the
  // test, when the raw pointer must no longer be used.
  engine::Ref<Target> redRef(red);
  board.StartLevel(1);
  board.scene.Advance(0.5);
  // Colours are listed from the bottom up: singlePlates[0] is the bottom plate and singlePlates[2]
  // the top one. Placement decides them in the same order.
  Plate* stack = board.AddStack({R, R, R});

  EXPECT_TRUE(board.core->PlacePlateInSlot(stack));
  EXPECT_EQ(GameplayTestScene::TakenSlots(red), 2);
  EXPECT_FALSE(board.core->isSlotEnabled) << "retired on the second plate";
  EXPECT_EQ(board.core->currentTarget.get(), blue);
  // The retired target leaves the queue during the tap itself, long before it has moved off the
  // screen.
  ASSERT_EQ(board.info->allTargets.size(), 1u);
  EXPECT_EQ(board.DockContents(0), (Colors{O, O, O, O, R}))
      << "the top plate went to a regular dock";
  // A plate sent to a target is not listed here; only the one waiting in a dock is.
  ASSERT_EQ(board.core->platesInDocks.size(), 1u);
  EXPECT_EQ(board.core->platesInDocks[0].get(), stack->singlePlates[2].get());
  for (auto& single : stack->singlePlates) EXPECT_TRUE(single->isSent);
  EXPECT_EQ(board.CountEvents("ActionGameLose"), 0);

  // The retired target leaves once its two plates have landed; the blue one moves up after it.
  engine::Ref<SinglePlate> bottom = stack->singlePlates[0];
  // The count is 2 because the third red plate went to a dock and does not land on this target.
  GameplayTestScene::Land(red, stack, 2);
  GameplayTestScene::Leave(red);
  board.scene.Advance(0.5);  // landed at about 0.4 s, leaving
  EXPECT_FALSE(board.core->isSlotEnabled);
  // Landing at 0.4 s, the call at 0.55 s and the arrival at about 0.95 s all fall inside the 1.1 s
  // that have now run.
  board.scene.Advance(0.6);  // called in 0.15 s after it started leaving, 0.4 s on the way
  EXPECT_TRUE(board.core->isSlotEnabled);
  EXPECT_EQ(blue->transform()->localPosition(), kPosition1);
  EXPECT_FALSE(redRef) << "the left target is destroyed with its plates";
  EXPECT_FALSE(bottom);
  EXPECT_EQ(board.DockContents(0), (Colors{O, O, O, O, R})) << "the red plate keeps waiting";
}

// Three docks unlocked (level 1): docks 0 and 1 are the regular ones, dock 2 the reserve.
struct ReserveDockCase {
  // The last field is the expected row of dock 2 after the tap.
  const char* name;
  int stackHeight;  // blue plates in the tapped stack
  Colors reserveAfter;
};
void PrintTo(const ReserveDockCase& c, std::ostream* os) { *os << c.name; }
class CoreGameplayReserveDock : public ::testing::TestWithParam<ReserveDockCase> {};

TEST_P(CoreGameplayReserveDock, TopPlateIntoTheLastDockLosesAtOnce) {
  GameplayTestScene board(3);
  Target* red = board.AddTarget(R);
  board.AddTarget(G);
  board.StartLevel(1);
  board.scene.Advance(0.5);
  // A dock in use takes only plates of its own colour. Yellow and purple therefore shut blue out
  // of both regular docks although each has four free places.
  board.PutInDock(0, 4, Y);
  board.PutInDock(1, 4, P);
  Plate* stack = board.AddStack(Colors(static_cast<std::size_t>(GetParam().stackHeight), B));

  // False does not mean that nothing moved. The plates did go into the reserve dock, and the
  // result reports the loss this caused.
  EXPECT_FALSE(board.core->PlacePlateInSlot(stack));
  EXPECT_EQ(board.DockContents(2), GetParam().reserveAfter) << "every plate went to the last dock";
  EXPECT_EQ(board.CountEvents("ActionGameLose"), 1) << "one loss, with the top plate";
  EXPECT_TRUE(board.core->isGameOver);
  ASSERT_EQ(board.Reports().size(), 1u);
  EXPECT_EQ(board.Reports()[0],
            (engine::AnalyticsReport{engine::AnalyticsReport::Kind::LevelFinished,
                                     board.levelManager->GetCurrentLevelString(), false, 0}));
  EXPECT_EQ(GameplayTestScene::TakenSlots(red), 0);
}

INSTANTIATE_TEST_SUITE_P(Stacks, CoreGameplayReserveDock,
                         ::testing::Values(ReserveDockCase{"SingleBlue", 1, Colors{O, O, O, O, B}},
                                           ReserveDockCase{"TwoBlue", 2, Colors{O, O, O, B, B}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoreGameplayPlacement, TwoBluePlatesLoseOnlyWithTheTopPlate) {
  GameplayTestScene board(3);
  board.AddTarget(R);
  board.StartLevel(1);
  board.scene.Advance(0.5);
  board.PutInDock(0, 4, Y);
  board.PutInDock(1, 4, P);
  Plate* stack = board.AddStack({B, B});
  // The bottom plate is decided before the top one: when the loss fires, it is already in the
  // last dock and the top plate is too.
  std::vector<int> reservePlatesAtLoss;
  // The observer runs while the event fires, so it sees the docks as they are at the moment of the
  // loss and not after the tap has finished.
  GameEvents::SetFireObserver([&](std::string_view name, std::optional<bool>) {
    if (name == "ActionGameLose") {
      int n = 0;
      for (ColorType c : board.DockContents(2)) n += c == B ? 1 : 0;
      reservePlatesAtLoss.push_back(n);
    }
  });
  EXPECT_FALSE(board.core->PlacePlateInSlot(stack));
  // One entry with the value 2: the loss fired once, and both blue plates were already in the
  // reserve dock. A loss on the bottom plate would have recorded 1.
  EXPECT_EQ(reservePlatesAtLoss, std::vector<int>{2});
}

TEST(CoreGameplayPlacement, BottomPlateWithNowhereToGoChangesNothing) {
  GameplayTestScene board(3);
  Target* red = board.AddTarget(R);
  board.StartLevel(1);
  board.scene.Advance(0.5);
  board.FillDock(0, Y);
  board.FillDock(1, P);
  // The reserve dock has the right colour for the bottom plate but no free place, so colour alone
  // does not help.
  board.FillDock(2, B);
  const std::size_t docked = board.core->platesInDocks.size();
  // Red alone would fit the target. The blue plate below it is decided first, and as it cannot go,
  // placement stops there.
  Plate* stack = board.AddStack({B, R});

  EXPECT_FALSE(board.core->PlacePlateInSlot(stack));
  EXPECT_EQ(board.CountEvents("ActionGameLose"), 0) << "slots are enabled: no loss";
  EXPECT_FALSE(board.core->isGameOver);
  EXPECT_FALSE(stack->singlePlates[0]->isSent);
  EXPECT_FALSE(stack->singlePlates[1]->isSent) << "the red plate above it is not sent either";
  EXPECT_EQ(GameplayTestScene::TakenSlots(red), 0);
  EXPECT_EQ(board.core->platesInDocks.size(), docked);
}

// The reserve dock has room but holds another colour: the plate fits nowhere and stays.
TEST(CoreGameplayPlacement, ReserveDockOfAnotherColourTakesNothing) {
  GameplayTestScene board(3);
  Target* red = board.AddTarget(R);
  board.StartLevel(1);
  board.scene.Advance(0.5);
  board.FillDock(0, Y);
  board.FillDock(1, P);
  // Leaves four free places in the reserve dock, so only the colour can keep the blue plate out.
  board.PutInDock(2, 4, G);
  // Created after the docks are filled, so that the log checks below are about the placement.
  engine::RecordingLogSink log;
  Plate* stack = board.AddStack({B});

  EXPECT_FALSE(board.core->PlacePlateInSlot(stack));
  EXPECT_FALSE(stack->singlePlates[0]->isSent);
  EXPECT_EQ(board.DockContents(2), (Colors{O, O, O, O, G}));
  EXPECT_EQ(board.CountEvents("ActionGameLose"), 0);
  EXPECT_TRUE(log.Of(engine::LogLevel::Warning).empty()) << "the dock is never asked for";
  EXPECT_EQ(GameplayTestScene::TakenSlots(red), 0);

  // Asked directly, the dock operation refuses and says so.
  EXPECT_FALSE(board.core->AddPlateToDock(stack->singlePlates[0].get(), 0, 1));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no dock takes a plate"));
  EXPECT_FALSE(stack->singlePlates[0]->isSent);
  // Two full docks of five and the single green plate make 11; the refused plate was not added.
  EXPECT_EQ(board.core->platesInDocks.size(), 11u);
}

TEST(CoreGameplayPlacement, DocksFillFromTheirLastPlaceThenTheNextDock) {
  GameplayTestScene board(3);
  board.AddTarget(R);
  // Level 9 opens all five docks, so six blue plates fit into regular docks without touching the
  // reserve.
  board.StartLevel(9);
  board.scene.Advance(0.5);
  ASSERT_TRUE(board.core->PlacePlateInSlot(board.AddStack({B, B, B})));
  // The three plates take places 4, 3 and 2. Of the next stack, two take places 1 and 0, and the
  // third starts dock 1 at place 4.
  EXPECT_EQ(board.DockContents(0), (Colors{O, O, B, B, B}));
  ASSERT_TRUE(board.core->PlacePlateInSlot(board.AddStack({B, B, B})));
  EXPECT_EQ(board.DockContents(0), (Colors{B, B, B, B, B}));
  EXPECT_EQ(board.DockContents(1), (Colors{O, O, O, O, B}));
  // An empty dock takes on the colour of the first plate put into it.
  EXPECT_EQ(board.docks[1]->color, B);
  EXPECT_FALSE(board.docks[1]->isEmpty);
}

TEST(CoreGameplayPlacement, PartWayPlacementNeverSendsAPlateTwice) {
  // Four slots leave the target unfilled after two red plates, so it is still the current one on
  // the second call.
  GameplayTestScene board(4);
  Target* red = board.AddTarget(R);
  board.StartLevel(1);
  board.scene.Advance(0.5);
  board.FillDock(0, Y);
  board.FillDock(1, P);
  board.FillDock(2, G);
  Plate* stack = board.AddStack({R, R, B});

  // The first two plates stay where they went; a failed call does not undo them. Their isSent
  // flags let a later call carry on with the rest.
  EXPECT_FALSE(board.core->PlacePlateInSlot(stack));
  EXPECT_EQ(GameplayTestScene::TakenSlots(red), 2);
  EXPECT_TRUE(stack->singlePlates[1]->isSent);
  EXPECT_FALSE(stack->singlePlates[2]->isSent);

  board.docks[0]->EmptyDock();  // room appears (in play, a drain and packing make it)
  EXPECT_TRUE(board.core->PlacePlateInSlot(stack));
  // Sending the red plates a second time would show 4 here.
  EXPECT_EQ(GameplayTestScene::TakenSlots(red), 2) << "the red plates are not sent again";
  EXPECT_EQ(board.DockContents(0), (Colors{O, O, O, O, B})) << "only the blue plate went";
}

// --- Docks drained onto a target ---------------------------------------------------------------

TEST(CoreGameplayDrain, ArrivingTargetDrainsLowestDocksFirstThenDocksArePacked) {
  // Four slots against five red plates in the docks: the drain has to stop part way through dock
  // 2, which shows the order it works in.
  GameplayTestScene board(4);
  Target* red = board.AddTarget(R);
  Target* green = board.AddTarget(G);
  // The docks are filled before the level starts, so the first target finds them in use when it
  // arrives.
  SinglePlate* red0a = board.PutInDock(0, 3, R);
  SinglePlate* red0b = board.PutInDock(0, 4, R);
  SinglePlate* blue2 = board.PutInDock(1, 2, B);
  SinglePlate* blue3 = board.PutInDock(1, 3, B);
  SinglePlate* blue4 = board.PutInDock(1, 4, B);
  SinglePlate* red2a = board.PutInDock(2, 2, R);
  SinglePlate* red2b = board.PutInDock(2, 3, R);
  SinglePlate* red2c = board.PutInDock(2, 4, R);
  board.StartLevel(9);
  board.scene.Advance(0.5);  // the red target arrives and takes plates from the docks

  EXPECT_EQ(GameplayTestScene::TakenSlots(red), 4);
  EXPECT_EQ(board.core->currentTarget.get(), green) << "the fourth plate retired the target";
  EXPECT_FALSE(board.core->isSlotEnabled);
  // Dock 0 gives both its red plates. Dock 2 gives those at places 2 and 3, so a dock is emptied
  // from its lowest place up, and the plate at place 4 stays.
  for (SinglePlate* p : {red0a, red0b, red2a, red2b}) {
    for (auto& waiting : board.core->platesInDocks)
      EXPECT_NE(waiting.get(), p) << "pulled out of the docks";
  }

  EXPECT_EQ(board.DockContents(0), (Colors{O, O, B, B, B}))
      << "blue moved left, keeping its places";
  // Packing moves the same plate objects and does not make new ones. Dock 1 moves into the emptied
  // dock 0, which frees dock 1 for what is left of dock 2.
  EXPECT_EQ(board.Place(0, 2)->singlePlate.get(), blue2);
  EXPECT_EQ(board.Place(0, 3)->singlePlate.get(), blue3);
  EXPECT_EQ(board.Place(0, 4)->singlePlate.get(), blue4);
  // The plate must also hang under its new place in the scene; changing only the dock's record
  // would leave it attached to the old one.
  EXPECT_EQ(blue4->transform()->parent(), board.Place(0, 4)->transform());
  EXPECT_EQ(board.docks[0]->color, B);
  EXPECT_EQ(board.DockContents(1), (Colors{O, O, O, O, R})) << "the remaining red plate moved left";
  EXPECT_EQ(board.Place(1, 4)->singlePlate.get(), red2c);
  EXPECT_EQ(board.docks[1]->color, R);
  EXPECT_TRUE(board.docks[2]->isEmpty);
  EXPECT_EQ(board.docks[2]->color, O);
  // Eight plates were docked and four were drained.
  EXPECT_EQ(board.core->platesInDocks.size(), 4u) << "three blue and one red still wait";
}

TEST(CoreGameplayDrain, LastTargetFilledFromTheDocksWinsWithoutPacking) {
  GameplayTestScene board(2);
  Target* red = board.AddTarget(R);
  board.PutInDock(0, 4, B);
  board.PutInDock(1, 3, R);
  board.PutInDock(1, 4, R);
  // Once dock 1 is drained there is a gap in front of this plate. Packing would move it to dock 1,
  // so its staying in dock 2 shows that packing did not run.
  board.PutInDock(2, 4, G);
  board.StartLevel(9);
  board.scene.Advance(0.5);

  EXPECT_EQ(GameplayTestScene::TakenSlots(red), 2);
  EXPECT_TRUE(board.core->isAllTargetsComplete);
  EXPECT_TRUE(board.core->isGameComplete);
  EXPECT_EQ(board.CountEvents("ActionGameComplete"), 1);
  EXPECT_TRUE(board.docks[1]->isEmpty) << "the drained dock is emptied";
  EXPECT_EQ(board.DockContents(2), (Colors{O, O, O, O, G})) << "no packing after the win";
  EXPECT_EQ(board.CountEvents("ActionGameWin"), 0)
      << "the board is cleared only after the target left";
}

// --- The delayed loss check ---------------------------------------------------------------------

// Five docks unlocked; the plates of a red stack fill the red target, and its blue top plate can
// only go into the reserve dock while the green target comes in, with yellow (the colour after
// green) waiting in a dock. Dock 3 holds either one green plate, which the arriving green target
// takes, leaving an empty dock, or a cream one, which stays.
struct DelayedCheckCase {
  // Each case differs only in the colour waiting in dock 3, and that alone decides between playing
  // on and losing.
  const char* name;
  ColorType dock3;
  bool lost;
};
void PrintTo(const DelayedCheckCase& c, std::ostream* os) { *os << c.name; }
class CoreGameplayDelayedCheck : public ::testing::TestWithParam<DelayedCheckCase> {};

TEST_P(CoreGameplayDelayedCheck, DecidesAfterTheNewTargetArrived) {
  GameplayTestScene board(2);
  Target* red = board.AddTarget(R);
  // When red retires, green becomes the current target and yellow the next. The yellow plate in
  // dock 0 then matches the next target, not the arriving one.
  Target* green = board.AddTarget(G);
  board.AddTarget(Y);
  board.StartLevel(9);
  board.scene.Advance(0.5);
  board.PutInDock(0, 4, Y);
  board.PutInDock(1, 4, P);
  board.PutInDock(2, 4, K);
  board.PutInDock(3, 4, GetParam().dock3);
  Plate* stack = board.AddStack({R, R, B});

  // The tap succeeds although blue lands in the reserve dock. Filling red has closed the slots, so
  // the loss is left to a later check instead of being decided here.
  EXPECT_TRUE(board.core->PlacePlateInSlot(stack));
  EXPECT_EQ(board.DockContents(4), (Colors{O, O, O, O, B}));
  EXPECT_EQ(board.CountEvents("ActionGameLose"), 0) << "no loss within the tap";

  GameplayTestScene::Land(red, stack, 2);
  GameplayTestScene::Leave(red);
  // At 0.6 s the red plates have landed and green has been called in, but it needs until about
  // 0.95 s to arrive.
  board.scene.Advance(0.6);
  EXPECT_EQ(board.CountEvents("ActionGameLose"), 0) << "still waiting for the green target";
  board.scene.Advance(0.6);
  ASSERT_TRUE(board.core->isSlotEnabled);
  EXPECT_EQ(green->transform()->localPosition(), kPosition1);
  // Green takes its plate out of dock 3 and so leaves a dock empty. A cream plate fits no target
  // here, all five docks stay in use and the level is lost.
  EXPECT_EQ(board.CountEvents("ActionGameLose"), GetParam().lost ? 1 : 0);
  EXPECT_EQ(board.core->isGameOver, GetParam().lost);
}

INSTANTIATE_TEST_SUITE_P(Docks, CoreGameplayDelayedCheck,
                         ::testing::Values(DelayedCheckCase{"DrainLeavesAnEmptyDock",
                                                            ColorType::Green, false},
                                           DelayedCheckCase{"NoDockEmpty", ColorType::Cream, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// On level 1 docks 3 and 4 are locked and hold nothing. A true result therefore does not prove
// that an open dock has room.
TEST(CoreGameplayDocks, LockedDocksAlwaysCountAsEmpty) {
  GameplayTestScene board(2);
  board.AddTarget(R);
  board.StartLevel(1);
  for (int d = 0; d < 3; ++d) board.FillDock(d, Y);
  EXPECT_TRUE(board.core->HasEmptyDocks());
}

TEST(CoreGameplayDocks, NoNextTargetMeansNoDockHoldsItsColour) {
  GameplayTestScene board(2);
  board.AddTarget(R);
  board.StartLevel(9);
  // Red matches the current target, which must not count. With a single target there is no next
  // one, and the answer is false.
  board.PutInDock(0, 4, R);
  EXPECT_FALSE(board.core->DockHasNextTarget());
}

// --- Win, loss and clean-up ---------------------------------------------------------------------

TEST(CoreGameplayWin, LastTargetLeavesThenTheBoardIsClearedAndTheWinAnnounced) {
  GameplayTestScene board(2);
  Target* first = board.AddTarget(G);
  Target* last = board.AddTarget(R);
  engine::Ref<Target> lastRef(last);
  board.StartLevel(9);
  board.scene.Advance(0.5);
  // Plays the first target through to its departure, so that the rest of the test starts with the
  // last target in place and the slots open.
  Plate* greens = board.AddStack({G, G});
  ASSERT_TRUE(board.core->PlacePlateInSlot(greens));
  GameplayTestScene::Land(first, greens, 2);
  GameplayTestScene::Leave(first);
  board.scene.Advance(1.0);
  ASSERT_TRUE(board.core->isSlotEnabled);
  Plate* spare = board.AddStack({B});
  Plate* reds = board.AddStack({R, R, Y});
  // Drops what was recorded so far, so the exact lists below start with the winning tap.
  board.events.clear();

  // The progress model is one shared instance, so the test compares with the level found here and
  // not with a fixed number.
  const int levelBefore = game::UserProgressModel::Instance().CurrentLevel();
  ASSERT_TRUE(board.core->PlacePlateInSlot(reds));
  EXPECT_EQ(board.events, std::vector<std::string>{"ActionGameComplete"}) << "within the tap";
  EXPECT_EQ(game::UserProgressModel::Instance().CurrentLevel(), levelBefore + 1)
      << "the progress advances at once, before any animation";
  EXPECT_TRUE(board.core->isAllTargetsComplete);
  EXPECT_TRUE(board.core->isGameComplete);
  // Yellow lies above the two red plates and is decided after the win. The tap still carries on
  // through the whole stack.
  EXPECT_EQ(board.DockContents(0), (Colors{O, O, O, O, Y}))
      << "a later plate of the tap still docks";
  ASSERT_EQ(board.Reports().size(), 1u);
  EXPECT_EQ(board.Reports()[0],
            (engine::AnalyticsReport{engine::AnalyticsReport::Kind::LevelFinished,
                                     board.levelManager->GetCurrentLevelString(), true, 0}));

  board.scene.Advance(0.2);
  // The last target remains the current one, filled, until it has left, because there is no other
  // to replace it.
  EXPECT_TRUE(board.core->IsCurrentTargetFull());
  EXPECT_TRUE(board.core->PlacePlateInSlot(spare))
      << "the board stays playable until it is cleared";
  EXPECT_EQ(board.CountEvents("ActionGameWin"), 0) << "the last plates have not landed";
  GameplayTestScene::Land(last, reds, 2);
  GameplayTestScene::Leave(last);
  board.scene.Advance(0.3);  // landed at about 0.4 s, leaving
  EXPECT_EQ(board.CountEvents("ActionGameWin"), 0) << "the target is leaving";
  board.scene.Advance(0.3);

  // The reset comes before the win, so whoever listens for the win finds the board already
  // cleared.
  EXPECT_EQ(board.events,
            (std::vector<std::string>{"ActionGameComplete", "ActionGameReset", "ActionGameWin"}));
  EXPECT_FALSE(board.core->currentTarget);
  EXPECT_FALSE(board.core->isAllTargetsComplete);
  EXPECT_TRUE(board.info->allTargets.empty());
  EXPECT_TRUE(board.info->allPlates.empty());
  EXPECT_TRUE(board.core->platesInDocks.empty());
  for (Docks* dock : board.docks) {
    EXPECT_TRUE(dock->isEmpty);
    EXPECT_EQ(dock->color, O);
    for (auto& place : dock->singleDockSlots) EXPECT_FALSE(place->plateVisibleOnDock);
  }
  // Destroyed objects go away when the scene runs its next frame, so the Ref may be checked only
  // after this step.
  board.scene.Step(1.0 / 60.0);
  EXPECT_FALSE(lastRef) << "the reset removed the leaving target";
  EXPECT_EQ(board.Reports().size(), 1u) << "no loss followed the win";
}

TEST(CoreGameplayWin, ReplayBeforeTheWinIsClearedCancelsIt) {
  GameplayTestScene board(1);
  engine::Ref<Target> only(board.AddTarget(R));
  board.StartLevel(9);
  board.scene.Advance(0.5);
  Plate* stack = board.AddStack({R});
  ASSERT_TRUE(board.core->PlacePlateInSlot(stack));
  ASSERT_TRUE(board.core->isGameComplete);

  // Restarting clears the board while the win is still waiting for the target to leave. That
  // pending step has to end with the old level.
  GameEvents::FireEventRestartGameAction();  // e.g. the settings panel's replay
  board.scene.Step(1.0 / 60.0);
  EXPECT_FALSE(only);
  board.AddTarget(G);
  board.StartLevel(9);
  // Runs well past the time at which the old win would have been announced, now with a new target
  // on the board.
  board.scene.Advance(1.0);
  EXPECT_EQ(board.CountEvents("ActionGameWin"), 0)
      << "the old win must not clear the replayed level";
  EXPECT_TRUE(board.core->currentTarget);
}

TEST(CoreGameplayLoss, LossStopsRetiringTargetsAndEveryLossIsReported) {
  GameplayTestScene board(1);
  Target* red = board.AddTarget(R);
  board.AddTarget(G);
  board.StartLevel(9);
  // Fires the loss directly, without a lost position on the board. The second event shows that
  // repeated losses are not merged: two events give two reports.
  GameEvents::FireEventGameLoseAction();
  GameEvents::FireEventGameLoseAction();
  EXPECT_TRUE(board.core->isGameOver);
  EXPECT_EQ(board.Reports().size(), 2u);
  for (auto& r : board.Reports()) EXPECT_FALSE(r.completed);

  board.scene.Advance(0.5);
  Plate* stack = board.AddStack({R});
  board.core->PlacePlateInSlot(stack);
  // The target's only slot is taken, so it would normally retire now. After a loss it stays the
  // current one and both targets remain in the queue.
  EXPECT_EQ(GameplayTestScene::TakenSlots(red), 1);
  EXPECT_EQ(board.core->currentTarget.get(), red) << "no target is retired once the level is lost";
  EXPECT_EQ(board.info->allTargets.size(), 2u);
}

TEST(CoreGameplayClear, SecondCleanUpWithoutATargetIsHarmless) {
  GameplayTestScene board(2);
  board.AddTarget(R);
  board.AddTarget(G);
  board.StartLevel(9);
  board.PutInDock(0, 4, B);
  // Leaves a stack on the board, so the clean-up meets targets, a docked plate and loose plates
  // together.
  board.AddStack({B});
  GameEvents::FireEventGameLoseAction();

  GameEvents::FireEventRestartGameAction();
  EXPECT_FALSE(board.core->currentTarget);
  // By now there is no current target and the lists are empty, so the second run has to cope with
  // finding nothing. It still fires its own reset event.
  board.core->ClearAllData();  // the reload after a loss clears once more
  EXPECT_EQ(board.CountEvents("ActionGameReset"), 2);
  EXPECT_TRUE(board.core->platesInDocks.empty());
  EXPECT_TRUE(board.info->allTargets.empty());
  EXPECT_TRUE(board.docks[0]->isEmpty);
  board.scene.Step(1.0 / 60.0);
  // Looks through the whole scene, since a target could be gone from the level's lists and still
  // exist as an object.
  for (auto* obj : board.scene.objects()) EXPECT_EQ(obj->GetComponent<Target>(), nullptr);
}

TEST(CoreGameplayTargets, TargetRetiredWhileMovingInDoesNotReopenTheSlots) {
  GameplayTestScene board(2);
  board.AddTarget(R);
  Target* blue = board.AddTarget(B);
  board.StartLevel(9);
  // A single frame leaves the red target close to its spawn point, so the tap fills it during the
  // move in.
  board.scene.Step(1.0 / 60.0);
  ASSERT_TRUE(board.core->PlacePlateInSlot(board.AddStack({R, R})));
  EXPECT_EQ(board.core->currentTarget.get(), blue);
  board.scene.Advance(0.5);  // the red target's move in completes
  // The end of red's move in must not open the slots, because red is no longer the current target.
  // Opening them would let plates go to blue before it is in place.
  EXPECT_FALSE(board.core->isSlotEnabled) << "the blue target has not arrived yet";
  // The colour matches the current target and its slots are free, so the closed slots are the
  // reason for the refusal.
  EXPECT_FALSE(board.core->CanPlaceInSlot(board.AddStack({B})->singlePlates[0].get()));
}

TEST(CoreGameplayTargets, MissingCurrentTargetIsReplacedOrCountsAsFull) {
  GameplayTestScene board(2);
  Target* red = board.AddTarget(R);
  Target* green = board.AddTarget(G);
  board.StartLevel(9);
  board.scene.Step(1.0 / 60.0);
  // Drops only the controller's reference; the red target itself still exists and is first in the
  // queue.
  board.core->currentTarget.Reset();
  // The question has a side effect: without a current target it takes the front of the queue
  // before answering.
  EXPECT_FALSE(board.core->IsCurrentTargetFull());
  EXPECT_EQ(board.core->currentTarget.get(), red) << "taken again from the front of the queue";

  board.scene.Destroy(red->gameObject());
  board.scene.Step(1.0 / 60.0);
  // A destroyed entry at the front is not skipped. The answer is true even though green waits
  // behind it, until the dead entry is removed.
  EXPECT_TRUE(board.core->IsCurrentTargetFull()) << "the queue's first entry is gone too";
  board.info->allTargets.erase(board.info->allTargets.begin());
  EXPECT_FALSE(board.core->IsCurrentTargetFull());
  EXPECT_EQ(board.core->currentTarget.get(), green);
  board.info->allTargets.clear();
  // Clearing the queue does not touch the current target, which is still green. Destroying the
  // object empties that reference too.
  board.scene.Destroy(green->gameObject());
  board.scene.Step(1.0 / 60.0);
  // With neither a current target nor a queue to take one from, the answer is true, so a caller
  // must not read it as proof that a filled target exists.
  EXPECT_TRUE(board.core->IsCurrentTargetFull());
  EXPECT_EQ(board.core->GetLastTarget(), nullptr);
}

}  // namespace
}  // namespace game
