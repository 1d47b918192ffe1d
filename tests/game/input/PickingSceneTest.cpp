// Picking on the real scene: its camera, its tray and stack templates and their layers.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/board/Plate.h"
#include "game/board/Tray.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "tests/support/GameFixture.h"

using testing_support::GameFixture;

namespace {

class PickingSceneTest : public ::testing::Test {
 protected:
  // The built level is cleared away: these tests place their own trays where its trays stand.
  void SetUp() override {
    f.Start();
    f.Advance(0.2);  // past the level-1 tutorial's moment of ignored touches
    f.levels().RemoveItems();
    f.Frame();
  }

  game::Tray* PlaceTray(glm::vec3 at) {
    engine::GameObject* o =
        f.scene().Instantiate(f.game().content().prefabs.trayPrefab, f.levels().gameContents.get());
    o->transform().SetLocalPosition(at);
    return o->GetComponent<game::Tray>();
  }
  game::Plate* PlaceStack(game::Tray* tray, int place) {
    engine::Transform* at = tray->slots[static_cast<std::size_t>(place)].get();
    return f.scene()
        .Instantiate(f.game().content().prefabs.platePrefab, at)
        ->GetComponent<game::Plate>();
  }
  // The finger goes down on the stack's pick collider and stays there.
  game::Plate* PressOn(const game::Plate* stack) {
    f.game().Touch(0, f.runner().ScreenPositionOf(*stack));
    f.Frame();
    return input().selectedPlate.get();
  }
  void Release() {
    f.game().Lift(0, {0.0f, 0.0f});
    f.Frame();
  }
  game::InputManager& input() { return *f.game().refs().inputManager; }

  GameFixture f;
};

TEST_F(PickingSceneTest, EveryPlaceOfATrayIsPickedThroughTheSceneCamera) {
  game::Tray* tray = PlaceTray({0.0f, 0.0f, 0.0f});
  for (int place = 0; place < 4; ++place) {
    game::Plate* stack = PlaceStack(tray, place);
    EXPECT_EQ(PressOn(stack), stack) << "place " << place;
    Release();
    EXPECT_FALSE(input().selectedPlate);
    EXPECT_EQ(input().fingerId, -1);
  }
}

TEST_F(PickingSceneTest, ACoveringTrayIsLookedThroughButAClosedLidIsNot) {
  game::Tray* lower = PlaceTray({0.0f, 0.0f, 0.0f});
  game::Tray* upper = PlaceTray({1.0f, 0.75f, 0.0f});  // an empty tray of the next layer
  game::Plate* covered = PlaceStack(lower, 1);
  // The ray to the covered stack meets the upper tray first.
  engine::Camera* camera = f.game().refs().camera;
  engine::Ray ray = camera->ScreenPointToRay(f.runner().ScreenPositionOf(*covered));
  auto hits = engine::Physics::RaycastAll(ray.origin, ray.direction);
  ASSERT_FALSE(hits.empty());
  ASSERT_EQ(hits.front().gameObject(), upper->gameObject());
  EXPECT_EQ(PressOn(covered), covered);
  Release();

  lower->mysteryLid->SetActive(true);
  EXPECT_EQ(PressOn(covered), nullptr);
  Release();
}

}  // namespace
