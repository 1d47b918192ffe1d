// The animation layer on the real scene: its docks, dock alert and effect templates.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/SinglePlate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/level/LevelManager.h"
#include "game/presentation/VisualLayer.h"
#include "tests/support/GameFixture.h"

using testing_support::GameFixture;

namespace {

// Objects already being destroyed can still be listed in the scene, so they are skipped; the first
// live match wins, and nullptr means there is none.
engine::GameObject* FindLive(engine::Scene& scene, const std::string& name) {
  for (engine::GameObject* o : scene.objects()) {
    if (o->name == name && !o->isDestroying()) return o;
  }
  return nullptr;
}

TEST(VisualSceneTest, APlateLandingOnTheAlertPlaceOfARealDockFlashesTheAlertAndSmokes) {
  GameFixture f;
  f.Start();
  f.levels().allColors->SetData();
  game::VisualLayer& visual = *f.game().refs().visualLayer;
  game::Docks& dock = *f.core().docks[0];
  // Levels 1 to 3 have three docks, so place 2 is the one that flashes.
  f.levels().currentLevelNumber = 1;
  // Places fill from the highest index down, so with 4 and 3 marked taken the next plate goes to
  // place 2.
  for (int taken : {3, 4}) dock.singleDockSlots[taken]->isEmpty = false;
  auto* plate =
      f.scene()
          .Instantiate(f.game().content().prefabs.platePrefab, f.levels().gameContents.get())
          ->GetComponent<game::SinglePlate>();
  plate->color = game::ColorType::Green;
  dock.color = game::ColorType::Green;

  visual.ShowAlert();
  dock.AddSinglePlateToDock(plate, 0, 1);
  game::SingleDockSlot* place = dock.singleDockSlots[2].get();
  // The place holds the plate as soon as the call returns, before a frame has run;
  // plateVisibleOnDock is checked only after the flight.
  EXPECT_EQ(place->singlePlate.get(), plate);
  f.Advance(0.25);
  engine::GameObject* smoke = FindLive(f.scene(), "DockSmoke");
  ASSERT_NE(smoke, nullptr);
  // A copy, so the palette entry keeps its own alpha: the smoke takes the plate's colour with
  // alpha 0.8.
  engine::Color tint = f.levels().allColors->ColorIndex.at(game::ColorType::Green);
  tint.w = 0.8f;
  EXPECT_EQ(smoke->GetComponent<engine::ParticleSystem>()->startColor, tint);

  f.Advance(0.1);
  // Now 0.25 + 0.1 = 0.35 s after the plate was added.
  EXPECT_EQ(place->plateVisibleOnDock.get(), plate);
  EXPECT_TRUE(visual.dockAlert->gameObject()->activeSelf());
  EXPECT_FALSE(visual.canShowAlert);
  // At 0.35 + 2.1 = 2.45 s the flash must have ended and switched its object off.
  f.Advance(2.1);
  EXPECT_FALSE(visual.dockAlert->gameObject()->activeSelf());
  EXPECT_TRUE(f.log().Of(engine::LogLevel::Error).empty());
  EXPECT_TRUE(f.log().Of(engine::LogLevel::Warning).empty());
}

}  // namespace
