#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/presentation/BoardFraming.h"
#include "game/ui/GameEvents.h"
#include "tests/support/GameFixture.h"

using testing_support::GameFixture;
using testing_support::GameSetup;

namespace {

// Two red targets of 3 x 2 plates, four red stacks of three in one tray, and a blue target last.
GameSetup TwoRedTargets() {
  GameSetup setup;
  setup.levels = {
      GameFixture::LevelJson("t", 3, 2, {{0, 0, 0}}, {{1}, {1}, {1}, {1}}, {"Red", "Red", "Blue"})};
  setup.startLevel = 2;  // no tutorial
  return setup;
}

}  // namespace

TEST(TargetTest, TakesItsColourAndTheFirstSlotsItNeeds) {
  GameFixture f(TwoRedTargets());
  f.Start();
  game::Target* target = f.core().currentTarget.get();
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->slots.size(), 6u) << "the template's 24 slots cut to stackSize x matchQuantity";
  for (std::size_t i = 0; i < target->slots.size(); ++i) {
    EXPECT_EQ(target->slots[i]->gameObject()->name, "Slot" + std::to_string(i));
  }
  EXPECT_EQ(target->color, game::ColorType::Red);
  const engine::Color red = f.levels().allColors->ColorIndex.at(game::ColorType::Red);
  auto& materials = target->rackRenderer->sharedMaterials();
  EXPECT_EQ(materials[0]->GetColor("_Color"), red);
  EXPECT_NE(materials[0], f.game().content().materials.rackBody) << "a copy, not the template's";
  EXPECT_NE(f.game().content().materials.rackBody->GetColor("_Color"), red);
  EXPECT_EQ(target->trail->GetComponent<engine::ParticleSystem>()->startColor, red);
}

// The places in use are centred on the rack's bed (drawn from 4.05 to 0.15 left of the rack's
// anchor), far enough from either end that a plate standing in the end place, leaning as the
// camera sees it at the screen's edge, stays over the rack. At 540 x 960 the current target's
// rack reaches the left edge of the screen, where this shows most.
TEST(TargetTest, ThePlacesInUseAreCentredOnTheRacksBed) {
  for (const int plates : {1, 2, 3}) {
    SCOPED_TRACE(plates);
    GameSetup setup;
    setup.levels = {
        GameFixture::LevelJson("t", plates, 2, {{0, 0, 0}}, {{1}, {1}, {1}, {1}}, {"Red", "Red"})};
    setup.startLevel = 2;
    GameFixture f(setup);
    f.Start();
    game::Target* target = f.core().currentTarget.get();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->slots.size(), static_cast<std::size_t>(plates * 2));
    float sum = 0.0f;
    for (const auto& slot : target->slots) {
      const float x = slot->transform()->localPosition().x;
      EXPECT_GE(x, -4.05f + 0.6f);
      EXPECT_LE(x, -0.15f - 0.6f);
      sum += x;
    }
    EXPECT_NEAR(sum / static_cast<float>(target->slots.size()), -2.1f, 1e-4f);
  }
}

TEST(TargetTest, LeavesAfterItsLastPlateLandsAndCallsTheNextOneIn) {
  GameFixture f(TwoRedTargets());
  f.Start();
  f.Settle();
  std::vector<std::string> sounds;
  int listener = engine::AudioSource::AddListener(
      [&](const engine::AudioSource&, const engine::AudioEvent& e) { sounds.push_back(e.clip); });
  engine::Ref<game::Target> first = f.core().currentTarget;
  game::Target* second = f.core().nextTarget.get();
  ASSERT_TRUE(f.Hit(0));
  ASSERT_TRUE(f.Hit(1));  // the sixth plate retires the target
  EXPECT_EQ(f.core().currentTarget.get(), second);
  EXPECT_FALSE(f.core().isSlotEnabled);
  const float startX = first->transform()->position().x;

  f.Advance(0.3);  // the burst at 0.3 s; the last plates still flying
  EXPECT_NE(first->gameObject()->FindChild("TargetFill"), nullptr);
  EXPECT_LT(first->collectedPlates.size(), 6u);
  EXPECT_FLOAT_EQ(first->transform()->position().x, startX);
  f.Advance(0.25);  // every plate landed: leaving, with the vanish sound
  EXPECT_EQ(first->collectedPlates.size(), 6u);
  EXPECT_GT(first->transform()->position().x, startX);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "tray_vanish"), sounds.end());
  f.Advance(0.6);  // destroyed at the end of its move; the second target has arrived
  EXPECT_FALSE(first);
  EXPECT_TRUE(f.core().isSlotEnabled);
  EXPECT_EQ(second->transform()->localPosition(), f.levels().targetPosition1->localPosition());
  engine::AudioSource::RemoveListener(listener);
}

TEST(TargetTest, AResetWhileLeavingDestroysItAtOnce) {
  GameFixture f(TwoRedTargets());
  f.Start();
  f.Settle();
  engine::Ref<game::Target> first = f.core().currentTarget;
  f.Hit(0);
  f.Hit(1);
  f.Advance(0.5);  // on its way out
  ASSERT_TRUE(first);
  game::GameEvents::FireEventRestartGameAction();
  f.Frame();
  EXPECT_FALSE(first);
  EXPECT_TRUE(f.core().allTargets().empty());
}

// The plates of a stack played onto the target land on its places as they are drawn: on a phone
// and in a 9:16 window the framing turns, moves and scales the racks with the camera, and a plate
// must follow its place there, not fly to where the rack stood before the framing.
TEST(TargetTest, PlatesLandOnTheirPlacesWhereverTheFramingDrawsTheRack) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1170, 2532}, Size{1080, 1920}, Size{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    GameSetup setup = TwoRedTargets();
    setup.screenWidth = size.width;
    setup.screenHeight = size.height;
    GameFixture f(setup);
    f.Start();
    ASSERT_TRUE(f.Settle());
    ASSERT_TRUE(f.Tap(0));
    ASSERT_TRUE(f.Settle());
    game::Target* target = f.core().currentTarget.get();
    ASSERT_NE(target, nullptr);
    const engine::Rect racks = f.game().refs().boardFraming->RacksScreenBounds();
    const engine::Camera& camera = *f.game().refs().camera;
    int landed = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      game::Slot* slot = target->slots[i].get();
      ASSERT_NE(slot, nullptr);
      ASSERT_FALSE(slot->isEmpty) << "place " << i;
      for (engine::Transform* child : slot->transform()->children()) {
        if (!child->gameObject()->GetComponent<game::SinglePlate>()) continue;
        ++landed;
        const glm::vec3 plate = child->position(), place = slot->transform()->position();
        EXPECT_LT(glm::length(plate - place), 0.01f) << "place " << i;
        const glm::vec3 seen = camera.WorldToScreenPoint(plate);
        EXPECT_TRUE(seen.x >= racks.xMin() && seen.x <= racks.xMax() && seen.y >= racks.yMin() &&
                    seen.y <= racks.yMax())
            << "place " << i << " drawn at " << seen.x << ", " << seen.y << ", off the racks";
      }
    }
    EXPECT_EQ(landed, 3);
  }
}
