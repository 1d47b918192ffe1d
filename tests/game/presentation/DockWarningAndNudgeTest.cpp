// What the board says without words: the reserve dock looks like the last chance from the
// level's start, and a tap the board refuses shakes the stack it landed on, silently.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/input/InputManager.h"
#include "game/input/ScreenOutline.h"
#include "game/level/LevelManager.h"
#include "game/presentation/BoardFraming.h"
#include "game/presentation/VisualLayer.h"
#include "game/scene/GameScene.h"
#include "tests/game/ui/UiScenario.h"
#include "tests/support/FormerLevels.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using testing_support::GameFixture;
using testing_support::GameSetup;

bool HasMark(Docks& dock) {
  for (engine::Transform* child : dock.transform()->children()) {
    if (child->gameObject()->name == VisualLayer::kReserveMarkName &&
        child->gameObject()->activeSelf())
      return true;
  }
  return false;
}

TEST(DockWarningTest, TheLastUnlockedDockWearsTheReserveLookFromTheStart) {
  // Bundled level files 1, 5 and 10 open 3, 4 and 5 docks.
  struct Case {
    int level;
    int reserve;
  };
  GameSetup setup;
  setup.startLevel = 1;
  GameFixture f(setup);
  f.Start();
  const PrefabMaterials& looks = f.game().content().materials;
  for (const Case c : {Case{1, 2}, Case{5, 3}, Case{10, 4}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    while (f.levels().GetCurrentLevelNumber() < c.level) {
      f.levels().SkipLevel();
      f.Advance(0.5);
    }
    ASSERT_EQ(f.core().maxItemsForQueue - 1, c.reserve);
    for (int i = 0; i < static_cast<int>(f.core().docks.size()); ++i) {
      Docks& dock = *f.core().docks[static_cast<std::size_t>(i)];
      const bool reserve = i == c.reserve;
      EXPECT_EQ(dock.gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
                reserve ? looks.dockReserve : looks.dockBase)
          << "dock " << i;
      for (engine::Transform* child : dock.transform()->children()) {
        if (!child->gameObject()->GetComponent<SingleDockSlot>()) continue;
        EXPECT_EQ(child->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
                  reserve ? looks.dockReservePlace : looks.dockPlace)
            << "dock " << i;
      }
      EXPECT_EQ(HasMark(dock), reserve) << "dock " << i;
    }
  }
}

// The former level 3's bottom layer has stacks under the upper tray: gray, refused.
TEST(NudgeTest, ARefusedTapShakesTheStackSilentlyAndItComesBackToItsPlace) {
  GameSetup setup;
  setup.levels = testing_support::FormerBundledLevels();
  setup.startLevel = 3;
  GameFixture f(setup);
  f.Start();
  f.Advance(0.5);
  // A gray stack and a point of it that no other pickable outline covers: where it shows.
  const engine::Camera& camera = *f.game().refs().camera;
  std::vector<ScreenPolygon> others;
  int gray = -1, playable = -1;
  glm::vec2 at(0.0f);
  for (int i = 0; f.stack(i); ++i) {
    if (f.stack(i)->IsPlayable() && playable < 0) playable = i;
  }
  for (int i = 0; f.stack(i) && gray < 0; ++i) {
    if (!f.stack(i)->isGray) continue;
    const ScreenPolygon outline = ScreenOutline(camera, *f.stack(i)->b_collider, true);
    glm::vec2 centre(0.0f);
    for (glm::vec2 p : outline) centre += p;
    centre /= static_cast<float>(outline.size());
    // Clear of every other stack by more than the slop a near miss is given, so that the touch
    // can only mean this one.
    const float clear = 2.0f * InputManager::kTouchSlop * BoardFraming::PixelsPerReferencePixel();
    for (glm::vec2 p : outline) {
      const glm::vec2 probe = centre + (p - centre) * 0.8f;
      bool covered = false;
      for (int j = 0; f.stack(j); ++j) {
        if (j == i) continue;
        const ScreenPolygon other = ScreenOutline(camera, *f.stack(j)->b_collider, true);
        if (PolygonContains(other, probe) || DistanceToPolygon(other, probe) < clear)
          covered = true;
      }
      if (!covered) {
        gray = i;
        at = probe;
        break;
      }
    }
  }
  ASSERT_GE(gray, 0);
  ASSERT_GE(playable, 0);
  Plate& stack = *f.stack(gray);
  const glm::vec3 home = stack.transform()->localPosition();
  ui_testing::Trace trace;
  f.game().Touch(0, at);
  f.Frame();
  f.game().Lift(0, at);
  EXPECT_FALSE(stack.isClicked);
  float furthest = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    f.Frame();
    furthest = std::max(furthest, glm::distance(stack.transform()->localPosition(), home));
  }
  EXPECT_GT(furthest, 0.5f * VisualLayer::kNudgeDistance) << "the stack shook";
  EXPECT_EQ(stack.transform()->localPosition(), home) << "and came back to its place";
  EXPECT_EQ(trace.Count("sound:plate_tap"), 0) << "a refused tap makes no sound";

  // A tap the board takes moves no stack that stays.
  Plate& other = *f.stack(playable);
  ASSERT_TRUE(f.Tap(playable));
  EXPECT_TRUE(other.isClicked);
  EXPECT_FALSE(VisualLayer::instance->IsNudging(other.transform()));
}

// The upper tray holds one red stack over four covered ones; playing it empties the tray.
TEST(UncoverTest, StacksATrayCoveredShowTheirColoursAsItShrinksAndArePlayableAfterTheCheck) {
  std::vector<GameFixture::StackSpec> stacks(16, GameFixture::StackSpec{2});
  stacks.push_back({1});
  const std::string level =
      GameFixture::LevelJson("1", 3, 1, {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {2, 0, 2}, {1, 0.75f, 1}},
                             stacks, {"Red", "Green", "Green"});
  GameSetup setup;
  setup.levels = {level, level};
  setup.startLevel = 2;  // no tutorial
  GameFixture f(setup);
  f.Start();
  f.Advance(0.5);
  std::vector<Plate*> covered;
  for (int i = 0; i < 16; ++i) {
    if (f.stack(i)->isGray) covered.push_back(f.stack(i));
  }
  ASSERT_EQ(covered.size(), 4u);
  auto looksGray = [](Plate* stack) {
    auto* bottom = stack->singlePlates.front()->gameObject()->GetComponent<engine::MeshRenderer>();
    const engine::Color c = bottom->sharedMaterial()->GetColor("_Color");
    return glm::vec3(c) != glm::vec3(stack->darkColor);
  };
  for (Plate* stack : covered) EXPECT_TRUE(looksGray(stack));
  ASSERT_TRUE(f.Hit(16));
  f.Frame();
  for (Plate* stack : covered) {
    EXPECT_FALSE(looksGray(stack)) << "its colours show while the tray above shrinks";
    EXPECT_TRUE(stack->isGray) << "it is played only once the check has run, as before";
  }
  f.Advance(0.5);
  for (Plate* stack : covered) {
    EXPECT_FALSE(stack->isGray);
    EXPECT_FALSE(looksGray(stack));
  }
}

}  // namespace
}  // namespace game
