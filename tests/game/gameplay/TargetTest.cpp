#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/board/Plate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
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
