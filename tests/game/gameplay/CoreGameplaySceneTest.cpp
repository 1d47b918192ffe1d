// The gameplay controller in the real headless scene: its docks, lock signs, target anchors and
// the rack and plate templates. The level is assembled here from the templates, because the level
// build and the stacks' own building are not in place yet.

#include <gtest/gtest.h>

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

}  // namespace
