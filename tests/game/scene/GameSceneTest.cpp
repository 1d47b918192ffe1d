#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/board/Tray.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/level/LevelManager.h"
#include "game/scene/GameContent.h"
#include "game/scene/SceneTuning.h"
#include "tests/support/GameFixture.h"

using testing_support::GameFixture;

namespace {

engine::GameObject* PlaceTray(GameFixture& f, glm::vec3 at) {
  auto& content = f.game().content();
  engine::GameObject* tray =
      f.scene().Instantiate(content.prefabs.trayPrefab, f.levels().gameContents.get());
  tray->transform().SetLocalPosition(at);
  return tray;
}

bool Covered(glm::vec3 point) {
  auto mask = engine::LayerMask::Of(engine::Layers::NameToLayer("TrayLayer"));
  return engine::Physics::Raycast(point, {0, 1, 0}, 1.0f, mask).has_value();
}

}  // namespace

TEST(GameSceneTest, BuildsAndRunsQuietly) {
  GameFixture f;
  f.Start();
  f.Advance(1.0);
  EXPECT_EQ(f.core().docks.size(), 5u);
  for (auto& dock : f.core().docks) EXPECT_EQ(dock->singleDockSlots.size(), 5u);
  EXPECT_TRUE(f.log().Of(engine::LogLevel::Error).empty());
  EXPECT_TRUE(f.log().Of(engine::LogLevel::Warning).empty());
}

// The layout rules the level files rely on, checked with the real templates and physics.
TEST(GameSceneTest, TrayGeometryGivesTheCoverAndNeighbourRules) {
  GameFixture f;
  f.Start();
  engine::GameObject* lower = PlaceTray(f, {0, 0, 0});
  engine::GameObject* right = PlaceTray(f, {2, 0, 0});
  engine::GameObject* far = PlaceTray(f, {4, 0, 0});
  engine::GameObject* upper = PlaceTray(f, {1, 0.75f, 0});
  PlaceTray(f, {1, 2.25f, 0});  // two layers up: too high to cover the bottom layer
  auto* tray = lower->GetComponent<game::Tray>();
  ASSERT_EQ(tray->slots.size(), 4u);
  // Places 0 and 3 on one diagonal.
  glm::vec3 p0 = tray->slots[0]->position(), p3 = tray->slots[3]->position();
  glm::vec3 p1 = tray->slots[1]->position(), p2 = tray->slots[2]->position();
  EXPECT_FLOAT_EQ(glm::distance(p0, p3), glm::distance(p1, p2));
  EXPECT_GT(glm::distance(p0, p3), glm::distance(p0, p1));
  // The upper tray covers the right column of `lower` and the left column of `right`, nothing else;
  // a stack is never covered by its own tray.
  EXPECT_FALSE(Covered(p0));
  EXPECT_TRUE(Covered(p1));
  EXPECT_FALSE(Covered(p2));
  EXPECT_TRUE(Covered(p3));
  auto* rightTray = right->GetComponent<game::Tray>();
  EXPECT_TRUE(Covered(rightTray->slots[0]->position()));
  EXPECT_FALSE(Covered(rightTray->slots[1]->position()));
  auto* upperTray = upper->GetComponent<game::Tray>();
  EXPECT_FALSE(Covered(upperTray->slots[0]->position()));
  // The neighbour box of half-extent 1 reaches the trays next to a tray, not the ones beyond.
  auto mask = engine::LayerMask::Of(engine::Layers::NameToLayer("TrayLayer"));
  auto near = engine::Physics::OverlapBox(right->transform().position(), {1, 1, 1}, mask);
  auto owns = [&](engine::GameObject* o) {
    return std::any_of(near.begin(), near.end(), [&](auto* c) { return c->gameObject() == o; });
  };
  EXPECT_TRUE(owns(lower));
  EXPECT_TRUE(owns(far));
  auto aroundLower = engine::Physics::OverlapBox(lower->transform().position(), {1, 1, 1}, mask);
  EXPECT_FALSE(std::any_of(aroundLower.begin(), aroundLower.end(),
                           [&](auto* c) { return c->gameObject() == far; }));
}

// The bundled tuning file says what the built-in values say: it is read, and every value in it is
// one the game understands.
TEST(GameSceneTest, BundledTuningIsReadWhole) {
  auto text = game::ReadTextFile(game::GameContentPaths::Bundled().tuningFile);
  ASSERT_TRUE(text.has_value());
  game::SceneTuning read;
  engine::FromJsonText(*text, read, {"tuning.json", engine::MissingKeys::Error});
  EXPECT_EQ(engine::ToJsonText(read, false), engine::ToJsonText(game::SceneTuning{}, false));
}

// A count the scene builds objects for, read from the tuning file without a bound, let one typo
// allocate gigabytes before the first frame.
TEST(GameSceneTest, TuningCountsAboveWhatTheSceneBuildsAreRefusedNamingTheKey) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"rackSlots":200000000})", "tuning.json: rackSlots: 200000000 is above 256"},
      {R"({"dockCount":2147483647})", "tuning.json: dockCount: 2147483647 is above 16"},
      {R"({"dockPlaces":65})", "tuning.json: dockPlaces: 65 is above 64"},
      // Values no scene can be built or seen with.
      {R"({"rackSlots":0})", "tuning.json: rackSlots: 0 is below 1"},
      {R"({"dockCount":0})", "tuning.json: dockCount: 0 is below 1"},
      {R"({"dockCount":-1})", "tuning.json: dockCount: -1 is below 1"},
      {R"({"dockPlaces":0})", "tuning.json: dockPlaces: 0 is below 1"},
      {R"({"cameraOrthographicSize":0})", "tuning.json: cameraOrthographicSize: 0 is not above 0"},
      {R"({"cameraOrthographicSize":-2.5})",
       "tuning.json: cameraOrthographicSize: -2.5 is not above 0"},
      {R"({"cameraFieldOfView":0})",
       "tuning.json: cameraFieldOfView: 0 is not between 0 and 180 degrees"},
      {R"({"cameraFieldOfView":180})",
       "tuning.json: cameraFieldOfView: 180 is not between 0 and 180 degrees"},
      {R"({"effectLifetime":-1})", "tuning.json: effectLifetime: -1 is below 0"},
  };
  for (const Case& c : cases) {
    try {
      game::ReadSceneTuning({"tuning.json", c.text});
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const engine::JsonReadError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
  EXPECT_EQ(game::ReadSceneTuning({"tuning.json", R"({"rackSlots":256,"dockCount":16})"}).rackSlots,
            256);
}
