// The gameplay controller in the real headless scene: its docks, lock signs, target anchors and
// the rack and plate templates. Some levels are assembled here from the templates, to set up
// states a baked file cannot describe.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/ui/GameEvents.h"
#include "tests/support/GameFixture.h"

namespace {

using game::ColorType;
using testing_support::GameFixture;

class HandBuiltLevel {
 public:
  HandBuiltLevel(GameFixture& f, int stackSize, int matchQuantity) : f_(f) {
    info = std::make_shared<game::LevelInfo>();
    info->levelNumber = "1";
    info->stackSize = stackSize;
    info->matchQuantity = matchQuantity;
    f.levels().levelInfo = info;
    f.levels().allColors->SetData();  // the level manager's start-up does this once it is in place
  }
  game::Target* AddTarget(ColorType color) {
    auto& lm = f_.levels();
    engine::GameObject* rack =
        f_.scene().Instantiate(lm.allPrefabs->rackPrefab, lm.targetSpawnPoint->parent());
    rack->transform().SetLocalPosition(lm.targetSpawnPoint->localPosition());
    auto* target = rack->GetComponent<game::Target>();
    target->SetColor(color);
    target->SetMatchSize();
    info->allTargets.emplace_back(target);
    return target;
  }
  game::Plate* AddStack(ColorType color, int height) {
    auto& lm = f_.levels();
    engine::GameObject* bottom =
        f_.scene().Instantiate(lm.allPrefabs->platePrefab, lm.gameContents.get());
    auto* plate = bottom->GetComponent<game::Plate>();
    plate->singlePlates.emplace_back(bottom->GetComponent<game::SinglePlate>());
    for (int i = 1; i < height; ++i) {
      engine::GameObject* upper =
          f_.scene().Instantiate(plate->stackingPlatePrefab, lm.gameContents.get());
      plate->singlePlates.emplace_back(upper->GetComponent<game::SinglePlate>());
    }
    for (auto& single : plate->singlePlates) single->color = color;
    info->allPlates.emplace_back(plate);
    return plate;
  }
  std::shared_ptr<game::LevelInfo> info;

 private:
  GameFixture& f_;
};

TEST(CoreGameplayScene, ThreeRedPlatesOnTwoFreeSlotsInTheRealScene) {
  GameFixture f;
  f.Start();
  HandBuiltLevel level(f, 2, 1);
  game::Target* red = level.AddTarget(ColorType::Red);
  game::Target* blue = level.AddTarget(ColorType::Blue);
  ASSERT_EQ(red->slots.size(), 2u) << "the rack template is cut down to the level's size";
  f.levels().currentLevelNumber = 3;
  game::CoreGameplay& core = f.core();
  core.StartGame(level.info);

  EXPECT_EQ(core.maxItemsForQueue, 3);
  for (int d = 3; d < 5; ++d) {
    game::Docks* dock = core.docks[static_cast<std::size_t>(d)].get();
    EXPECT_TRUE(dock->isLocked);
    ASSERT_TRUE(dock->lockObject);
    EXPECT_TRUE(dock->lockObject->activeSelf());
    EXPECT_EQ(dock->lockText->text, d == 3 ? "Lv. 4" : "Lv. 8");
  }
  f.Advance(0.5);
  EXPECT_EQ(red->transform()->localPosition(), f.levels().targetPosition1->localPosition());
  EXPECT_EQ(blue->transform()->localPosition(), f.levels().targetPosition2->localPosition());
  EXPECT_TRUE(core.isSlotEnabled);

  game::Plate* stack = level.AddStack(ColorType::Red, 3);
  EXPECT_TRUE(core.PlacePlateInSlot(stack));
  EXPECT_TRUE(red->CheckSlotFull());
  EXPECT_EQ(core.currentTarget.get(), blue);
  EXPECT_FALSE(core.isSlotEnabled);
  game::Docks* first = core.docks[0].get();
  EXPECT_EQ(first->color, ColorType::Red);
  EXPECT_EQ(first->singleDockSlots[4]->singlePlate.get(), stack->singlePlates[2].get())
      << "the top plate waits in the first dock's last place";
  for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(first->singleDockSlots[k]->isEmpty);
  EXPECT_FALSE(core.isGameOver);
}

// One tray with a red and a blue stack of two; each target takes one stack.
std::string RedAndBlueStacks(const std::vector<std::string>& targets) {
  return GameFixture::LevelJson(
      "1", 2, 1, {{0.0f, 0.0f, 0.0f}},
      {{static_cast<int>(ColorType::Red), 2}, {static_cast<int>(ColorType::Blue), 2}}, targets);
}

// The first target takes plates while it is still moving in; when it is the level's only target,
// its arrival must not let the win clear the board before its plates have landed and it has left.
TEST(CoreGameplayScene, OnlyTargetFilledWhileMovingInLeavesBeforeTheBoardIsCleared) {
  testing_support::GameSetup setup;
  setup.levels = {RedAndBlueStacks({"Red"})};
  GameFixture f(setup);
  double now = 0.0;
  std::optional<double> winAt;
  game::GameEvents::SetFireObserver([&](std::string_view name, std::optional<bool>) {
    if (name == "ActionGameWin") winAt = now;
  });
  struct ObserverGuard {  // the observer refers to this test's locals, even if it stops early
    ~ObserverGuard() { game::GameEvents::SetFireObserver({}); }
  } observerGuard;
  f.Start();
  f.Advance(0.2);  // the gray check is done; the target is half way in
  engine::Ref<game::Target> target = f.core().currentTarget;
  ASSERT_TRUE(target);
  ASSERT_TRUE(f.Hit(0));
  ASSERT_TRUE(f.core().isGameComplete);

  std::optional<double> landedAt;
  for (int frame = 0; frame < 120 && !winAt; ++frame) {
    now += f.game().frameInterval();  // the clock of the frame about to run
    f.Frame();
    if (!landedAt && target && target->collectedPlates.size() == 2) landedAt = now;
  }
  ASSERT_TRUE(winAt) << "the win is announced";
  ASSERT_TRUE(landedAt) << "both plates landed on the target before the board was cleared";
  EXPECT_GE(*winAt, *landedAt + 0.15 - 1e-6)
      << "the board is cleared once the target has started leaving and the slots reopened";
}

// A first target filled while still moving in keeps the slots closed when it arrives, but it has
// arrived all the same: its streak goes until it leaves.
TEST(CoreGameplayScene, TargetFilledWhileMovingInHidesItsTrailOnArrival) {
  testing_support::GameSetup setup;
  setup.levels = {RedAndBlueStacks({"Red", "Blue"})};
  GameFixture f(setup);
  f.Start();
  f.Advance(0.2);
  engine::Ref<game::Target> red = f.core().currentTarget;
  ASSERT_TRUE(red && red->trail);
  ASSERT_TRUE(f.Hit(0));
  ASSERT_NE(f.core().currentTarget.get(), red.get());

  f.Advance(0.3);  // the move in has ended; the plates are still on their way
  ASSERT_TRUE(red);
  ASSERT_LT(red->collectedPlates.size(), 2u);
  EXPECT_EQ(red->transform()->localPosition(), f.levels().targetPosition1->localPosition());
  EXPECT_FALSE(red->trail->activeSelf());
  EXPECT_FALSE(f.core().isSlotEnabled);
}

}  // namespace
