// The board as a player sees it: real levels built through the headless game, drawn offscreen by
// the renderer, and pixels read where the game says things are (the engine camera's image of a
// stack, a target's rack, a plate in flight). No stored pictures: each check compares with the
// palette the level was built from. Every picture is also written to gl-shots/ for a person.

#include <gtest/gtest.h>
#include "game/presentation/BoardFraming.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/content/AllColors.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/look/GameMeshes.h"
#include "tests/platform/gl/SceneShot.h"
#include "tests/support/FormerLevels.h"

namespace {

using gl_testing::Distance;
using gl_testing::Rgb;
using gl_testing::SceneShot;
using gl_testing::Spread;
using gl_testing::ToRgb;
using testing_support::GameFixture;

// The top of a plate's well, in the world: what the camera sees of a stack's top plate.
glm::vec3 TopOf(const game::SinglePlate& plate) {
  return plate.transform()->position() + glm::vec3(0.0f, game::look::kPlateWell, 0.0f);
}

glm::vec3 TopOfStack(game::Plate& stack) { return TopOf(*stack.singlePlates.back()); }

// The palette entry whose light colour is nearest the pixel.
game::ColorType NearestPaletteColor(Rgb pixel) {
  const auto& palette = *game::LevelManager::instance->allColors;
  game::ColorType best = game::ColorType::NoColor;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& entry : palette.colors) {
    const float d = Distance(pixel, ToRgb(entry.color));
    if (d < bestDistance) {
      bestDistance = d;
      best = entry.colorType;
    }
  }
  return best;
}

class BoardPictureTest : public testing::Test {
 protected:
  void Open(testing_support::GameSetup setup) {
    std::string error;
    ASSERT_TRUE(shot_.Init(std::move(setup), &error)) << error;
    shot_.fixture().Start();
    ASSERT_TRUE(shot_.fixture().Settle());
  }
  void OpenLevel(int level) {
    testing_support::GameSetup setup;
    setup.levels = testing_support::FormerBundledLevels();
    setup.startLevel = level;
    Open(setup);
  }
  void DrawAndSave(const std::string& name) {
    shot_.Draw();
    shot_.Save(name);
  }

  SceneShot shot_;
};

TEST_F(BoardPictureTest, EveryStackOfLevelOneShowsItsPaletteColourAtItsScreenPosition) {
  OpenLevel(1);
  DrawAndSave("level1");
  const auto& stacks = shot_.fixture().runner().stacks().entries();
  ASSERT_FALSE(stacks.empty());
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    game::Plate* stack = stacks[i].plate.get();
    ASSERT_NE(stack, nullptr);
    const Rgb pixel = shot_.AtWorld(TopOfStack(*stack));
    EXPECT_EQ(NearestPaletteColor(pixel), stack->plateInfo.color)
        << "stack " << i << " shows " << pixel;
    EXPECT_LT(Distance(pixel, ToRgb(stack->lightColor)), 40.0f) << "stack " << i << " " << pixel;
  }
}

TEST_F(BoardPictureTest, BesideTheStacksTheTrayIsSeenAndBeyondItTheBackdrop) {
  OpenLevel(1);
  DrawAndSave("level1-tray");
  game::Plate* stack = shot_.fixture().stack(0);
  ASSERT_NE(stack, nullptr);
  game::Tray* tray = stack->parentTray.get();
  ASSERT_NE(tray, nullptr);
  // Between the four places, on the tray's rim: the tray's own cream, lit from above.
  const glm::vec3 centre = tray->transform()->position() + glm::vec3(0.0f, 0.1f, 0.0f);
  const Rgb trayPixel = shot_.AtWorld(centre);
  EXPECT_LT(Distance(trayPixel, ToRgb({0.93f, 0.9f, 0.85f, 1.0f})), 40.0f) << trayPixel;
  // Far beside the board nothing stands: the backdrop, which is neither tray nor plate.
  const Rgb beside = shot_.AtWorld(centre + glm::vec3(3.5f, 0.0f, 0.0f));
  EXPECT_GT(Distance(beside, trayPixel), 40.0f) << beside;
  EXPECT_GT(Distance(beside, ToRgb(stack->lightColor)), 80.0f) << beside;
}

TEST_F(BoardPictureTest, AnEmptiedTraysTopIsWholeWithNoBackdropShowingThrough) {
  // Two trays: the first is emptied and stays on the board while the second keeps the level on.
  testing_support::GameSetup setup;
  setup.levels = {GameFixture::LevelJson("1", 3, 2, {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}},
                                         {{1}, {1}, {3}, {3}, {2}, {2}, {4}, {4}},
                                         {"Red", "Blue", "Green", "Yellow"})};
  Open(setup);
  engine::Ref<game::Tray> tray(shot_.fixture().stack(0)->parentTray.get());
  ASSERT_TRUE(tray);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(shot_.fixture().Tap(i));
    ASSERT_TRUE(shot_.fixture().Settle());
  }
  ASSERT_TRUE(tray && tray->gameObject()->activeInHierarchy());
  // A close look: the camera's view (the base one, not the level's framing) narrowed to the tray.
  shot_.fixture().game().refs().boardFraming->Unframe();
  engine::Camera::main()->orthographicSize = 1.6f;
  DrawAndSave("tray-empty-close");
  // The tray is warm cream, the backdrop cool blue: any blue on the top is a hole in it.
  int holes = 0;
  for (float x = -0.9f; x <= 0.9f; x += 0.03f) {
    for (float z = -0.9f; z <= 0.9f; z += 0.03f) {
      const Rgb pixel = shot_.AtWorld(tray->transform()->TransformPoint({x, 0.1f, z}));
      if (pixel.b > pixel.r + 8) ++holes;
    }
  }
  EXPECT_EQ(holes, 0);
}

TEST_F(BoardPictureTest, ACoveredStackIsVisiblyGrayAndItsUncoveredTwinInColour) {
  // The upper tray stands over the right-hand places of the lower one only, so the left half of
  // the covered stacks is still in view.
  testing_support::GameSetup setup;
  setup.levels = {GameFixture::LevelJson("1", 3, 2, {{0.0f, 0.0f, 0.0f}, {1.5f, 0.75f, 0.0f}},
                                         {{1}, {1}, {3}, {3}, {2}, {2}, {4}, {4}},
                                         {"Red", "Blue", "Green", "Yellow"})};
  Open(setup);
  DrawAndSave("gray-layer");
  game::Plate* open = shot_.fixture().stack(0);     // place (-0.5, 0.5)
  game::Plate* covered = shot_.fixture().stack(1);  // place (0.5, 0.5), under the upper tray
  ASSERT_TRUE(open && covered);
  ASSERT_FALSE(open->isGray);
  ASSERT_TRUE(covered->isGray) << "the level must cover stack 1 for this test";
  const Rgb openPixel = shot_.AtWorld(TopOfStack(*open));
  const Rgb grayPixel = shot_.AtWorld(TopOfStack(*covered) + glm::vec3(-0.3f, 0.0f, 0.0f));
  EXPECT_EQ(NearestPaletteColor(openPixel), game::ColorType::Red) << openPixel;
  EXPECT_LT(Spread(grayPixel), 24) << "covered stack not gray: " << grayPixel;
  EXPECT_GT(Distance(grayPixel, openPixel), 90.0f) << grayPixel << " vs " << openPixel;
  // Gray, not the cream of a tray: the covered stack still reads as a plate, darker.
  EXPECT_LT(grayPixel.r, 200) << grayPixel;
}

TEST_F(BoardPictureTest, TheCurrentTargetsRackIsTintedWithItsColour) {
  OpenLevel(1);
  DrawAndSave("level1-target");
  game::Target* target = game::CoreGameplay::instance->currentTarget.get();
  ASSERT_NE(target, nullptr);
  // The middle of the frame at the rack's right end, where no plate of a target lands.
  const float frameMiddle = -0.15f - game::look::kRackFrame * 0.5f;
  const glm::vec3 onFrame =
      target->transform()->TransformPoint({frameMiddle, game::look::kRackTop, 0.0f});
  const Rgb pixel = shot_.AtWorld(onFrame);
  EXPECT_EQ(NearestPaletteColor(pixel), target->color) << pixel;
  // The bed inside it is light, so the target's own plates stand out on it.
  const glm::vec3 onBed = target->transform()->TransformPoint({-1.0f, 0.06f, 0.0f});
  const Rgb bed = shot_.AtWorld(onBed);
  EXPECT_GT(std::min({bed.r, bed.g, bed.b}), 200) << bed;
}

TEST_F(BoardPictureTest, AMysteryStackHidesItsColourUntilItsNeighbourIsPlayed) {
  testing_support::GameSetup setup;
  GameFixture::StackSpec mystery{3};
  mystery.mystery = true;
  setup.levels = {GameFixture::LevelJson("1", 3, 2, {{0.0f, 0.0f, 0.0f}}, {{1}, mystery, {1}, {3}},
                                         {"Red", "Blue"})};
  Open(setup);
  DrawAndSave("mystery-closed");
  game::Plate* hidden = shot_.fixture().stack(1);
  ASSERT_TRUE(hidden && hidden->isMystery);
  // Beside the question mark, on the plate's well.
  const glm::vec3 well = TopOfStack(*hidden) + glm::vec3(0.28f, 0.0f, 0.0f);
  const Rgb closed = shot_.AtWorld(well);
  EXPECT_GT(Distance(closed, ToRgb(hidden->lightColor)), 60.0f) << closed;
  EXPECT_GT(Distance(closed, ToRgb(hidden->darkColor)), 40.0f) << closed;
  // The question mark is drawn light over the covered plate.
  const glm::vec3 markAt =
      hidden->singlePlates.back()->transform()->position() + glm::vec3(0.0f, 0.2f, 0.0f);
  const Rgb mark = shot_.Brightest(shot_.ScreenOf(markAt), 3);
  EXPECT_GT(mark.r + mark.g + mark.b, closed.r + closed.g + closed.b + 150) << mark;

  // Playing stack 0 (a neighbour on the same tray) reveals it; mid-way the cover is burning away.
  ASSERT_TRUE(shot_.fixture().Tap(0));
  shot_.fixture().Advance(0.15);
  DrawAndSave("mystery-dissolving");
  ASSERT_FALSE(hidden->isMystery);
  ASSERT_TRUE(shot_.fixture().Settle());
  DrawAndSave("mystery-open");
  const Rgb open = shot_.AtWorld(TopOfStack(*hidden));
  EXPECT_EQ(NearestPaletteColor(open), game::ColorType::Blue) << open;
}

TEST_F(BoardPictureTest, AClosedTrayShowsItsLidUntilItsNeighbourIsEmptiedThenItsStacks) {
  testing_support::GameSetup setup;
  GameFixture::TraySpec closed{2.0f, 0.0f, 0.0f};
  closed.mystery = true;
  setup.levels = {GameFixture::LevelJson("1", 3, 2, {{0.0f, 0.0f, 0.0f}, closed},
                                         {{1}, {1}, {3}, {3}, {2}, {2}, {4}, {4}},
                                         {"Red", "Blue", "Green", "Yellow"})};
  Open(setup);
  DrawAndSave("mystery-tray-closed");
  game::Plate* inside = shot_.fixture().stack(4);  // on the closed tray
  ASSERT_NE(inside, nullptr);
  ASSERT_TRUE(inside->parentTray && inside->parentTray->isMystery);
  const Rgb lid = shot_.AtWorld(TopOfStack(*inside));
  EXPECT_NE(NearestPaletteColor(lid), inside->plateInfo.color) << "seen through the lid: " << lid;
  EXPECT_GT(lid.b, lid.g + 20) << "not the lid's violet: " << lid;

  // Emptying the open tray beside it opens the closed one.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(shot_.fixture().Tap(i));
    ASSERT_TRUE(shot_.fixture().Settle());
  }
  ASSERT_FALSE(inside->parentTray->isMystery);
  DrawAndSave("mystery-tray-open");
  const Rgb open = shot_.AtWorld(TopOfStack(*inside));
  EXPECT_EQ(NearestPaletteColor(open), inside->plateInfo.color) << open;
}

TEST_F(BoardPictureTest, PlatesInFlightAreDrawnWhereTheyAreInTheirColour) {
  OpenLevel(12);
  ASSERT_TRUE(shot_.fixture().Tap(40));
  shot_.fixture().Advance(0.12);
  // The scene samples trails as it runs, so by now each plate's trail streams behind it over the
  // plates launched before it; the plates themselves are what this looks at.
  for (const auto& entry : shot_.fixture().runner().stacks().entries()) {
    if (game::Plate* stack = entry.plate.get(); stack && stack->isClicked) {
      for (const auto& plate : stack->singlePlates) {
        if (plate && plate->trail) plate->trail->SetEnabled(false);
      }
    }
  }
  DrawAndSave("level12-flight");
  int airborne = 0;
  for (const auto& entry : shot_.fixture().runner().stacks().entries()) {
    game::Plate* stack = entry.plate.get();
    // Only the played stack's plates fly; the upper layer's stand above the height too.
    if (stack == nullptr || !stack->isClicked) continue;
    for (const auto& plate : stack->singlePlates) {
      if (!plate || plate->transform()->position().y < 0.6f) continue;
      ++airborne;
      const Rgb pixel = shot_.AtWorld(TopOf(*plate));
      EXPECT_EQ(NearestPaletteColor(pixel), stack->plateInfo.color) << pixel;
    }
  }
  EXPECT_GT(airborne, 0) << "no plate was in the air";
}

}  // namespace
