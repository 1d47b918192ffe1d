// Stacks made from the real templates in the real headless scene, placed as the level build
// places them.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/level/LevelManager.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using testing_support::GameFixture;

// Checks stacks made from the game's own prefabs, with one tray on an otherwise empty level so
// that no other stack can be picked. SetUp starts the game, fills the palette and adds the tray;
// Stack then puts a stack into one of its places, and Picked answers which stack a touch would
// reach. The tests act through the tray or DetachSentPlates and read the result from materials,
// transforms and picks.
class PlateSceneTest : public ::testing::Test {
 protected:
  // A level with no tray of its own: the tray below is alone on the board.
  static testing_support::GameSetup EmptyBoard() {
    testing_support::GameSetup setup;
    // The two empty lists are the trays and the stacks; one red target remains.
    setup.levels = {GameFixture::LevelJson("1", 1, 2, {}, {}, {"Red"})};
    return setup;
  }

  void SetUp() override {
    f.Start();
    // Comes before any stack is made, since the painted colours are later compared with this
    // palette.
    f.game().content().palette.SetData();
    engine::GameObject* object =
        f.scene().Instantiate(f.game().content().prefabs.trayPrefab, f.levels().gameContents.get());
    tray = object->GetComponent<Tray>();
  }

  Plate* Stack(int place, ColorType color, int size, bool mystery = false) {
    engine::GameObject* object =
        f.scene().Instantiate(f.game().content().prefabs.platePrefab, tray->transform());
    Plate* plate = object->GetComponent<Plate>();
    // Must be set before InitProperties, which builds the plates, colours and hidden look from it.
    plate->plateInfo = PlateInfo{color, size, mystery, false};
    plate->InitProperties();
    plate->parentTray = tray;
    plate->traySlotIdx = place;
    // Keeps the world transform on the move to the slot; the next line then drops the leftover
    // offset so the stack sits exactly on its place.
    object->transform().SetParent(tray->slots[static_cast<std::size_t>(place)].get(), true);
    object->transform().SetLocalPosition(glm::vec3(0.0f));
    // The tray finds its stacks through this list: a reveal goes through it, and a split swaps the
    // entry for the stack left standing.
    tray->plates.push_back(plate);
    return plate;
  }

  // The stack a touch at `plate`'s collider would pick: the PlateLayer hit nearest the camera.
  static Plate* Picked(const Plate& plate) {
    engine::Camera* camera = engine::Camera::main();
    // Aims at the collider's centre, not the pivot, which lies at the foot of the stack.
    const glm::vec3 aim = plate.transform()->TransformPoint(plate.b_collider->center);
    const glm::vec3 screen = camera->WorldToScreenPoint(aim);
    const auto ray = camera->ScreenPointToRay({screen.x, screen.y, 0.0f});
    const int layer = engine::Layers::NameToLayer("PlateLayer");
    Plate* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& hit : engine::Physics::RaycastAll(ray.origin, ray.direction, 100.0f)) {
      // The ray returns everything along its way, so hits on other layers are dropped first.
      if (hit.gameObject()->layer != layer) continue;
      // Nearness is measured to the object's position, not to the point where the ray enters the
      // collider.
      const float d = glm::distance(hit.transform()->position(), camera->transform()->position());
      if (!best || d < bestDistance) {
        best = hit.gameObject()->GetComponent<Plate>();
        bestDistance = d;
      }
    }
    // Stays null when the ray meets nothing on the plate layer.
    return best;
  }

  GameFixture f{EmptyBoard()};
  Tray* tray = nullptr;
};

TEST_F(PlateSceneTest, RealTemplateStackIsColouredStackedAndPickable) {
  Plate* stack = Stack(0, ColorType::Green, 3);
  const AllColors& palette = f.game().content().palette;
  ASSERT_EQ(stack->singlePlates.size(), 3u);
  const glm::vec3 step = stack->yOffsetTransform->localPosition();
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& materials = stack->singlePlates[i]->meshRenderer->sharedMaterials();
    EXPECT_EQ(materials[0]->GetColor("_Color"), palette.GetDarkColor(ColorType::Green));
    EXPECT_EQ(materials[1]->GetColor("_Color"), palette.GetColor(ColorType::Green));
    if (i > 0) {
      // The bottom plate is not in stackPlates, so plate i is entry i - 1 and stands i steps up:
      // plate 2 is entry 1, two steps high.
      EXPECT_EQ(stack->stackPlates[i - 1]->transform().localPosition(),
                step * static_cast<float>(i));
    }
  }
  // Three plates of 0.15 each.
  EXPECT_FLOAT_EQ(stack->b_collider->size.y, 0.45f);
  EXPECT_EQ(Picked(*stack), stack);
}

TEST_F(PlateSceneTest, RealTemplateMysteryStackRevealsThroughItsTray) {
  Plate* played = Stack(0, ColorType::Green, 2);
  Plate* hidden = Stack(1, ColorType::Red, 2, true);
  // With two plates the mark belongs to index 1, the top one.
  EXPECT_TRUE(hidden->singlePlates[1]->questionMark->activeSelf());
  EXPECT_FALSE(hidden->singlePlates[0]->questionMark->activeSelf());
  f.Frame();

  tray->CheckForMysteryPlates(played);
  EXPECT_TRUE(hidden->dissolveParticle->activeSelf());
  EXPECT_FALSE(hidden->singlePlates[1]->questionMark->activeSelf());
  f.Advance(0.3);
  for (const auto& plate : hidden->singlePlates) {
    EXPECT_EQ(plate->meshRenderer->sharedMaterials()[0], hidden->originalMaterial[0]);
    EXPECT_EQ(plate->meshRenderer->sharedMaterials()[1], hidden->originalMaterial[1]);
  }
}

TEST_F(PlateSceneTest, StackLeftAfterAPartWayPlacementIsWhatATouchThereFinds) {
  Plate* stack = Stack(0, ColorType::Green, 3);
  SinglePlate* bottom = stack->singlePlates[0].get();
  SinglePlate* top = stack->singlePlates[2].get();
  // Sets up by hand what a tap leaves behind after placing one plate of three. The bottom plate is
  // the stack's own object, so its flight would carry the upper two along unless they are
  // detached.
  bottom->isSent = true;
  bottom->transform()->SetParent(f.core().docks[0]->transform(), true);

  Plate* standing = stack->DetachSentPlates();
  ASSERT_NE(standing, stack);
  // Moved only after the split; plates still parented to the old object would leave with it and
  // the pick below would miss.
  bottom->transform()->SetPosition(f.core().docks[0]->transform()->position());  // the flight lands

  EXPECT_EQ(Picked(*standing), standing);
  EXPECT_EQ(standing->singlePlates.size(), 2u);
  EXPECT_TRUE(top->transform()->IsChildOf(standing->transform()));
  EXPECT_EQ(tray->plates.back().get(), standing);
}

}  // namespace
}  // namespace game
