// Effects and the camera as a player sees them: the dock alert badge fading in, a particle burst
// in its start colour, the streak a flying plate leaves, and the board through a perspective
// camera. Pixels are read where the engine's camera puts things.

#include <gtest/gtest.h>
#include "game/presentation/BoardFraming.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/content/AllColors.h"
#include "game/level/LevelManager.h"
#include "game/look/GameLook.h"
#include "game/look/GameMeshes.h"
#include "game/presentation/VisualLayer.h"
#include "platform/gl/Renderer.h"
#include "tests/platform/gl/SceneShot.h"

namespace {

using gl_testing::Distance;
using gl_testing::Rgb;
using gl_testing::SceneShot;
using gl_testing::ToRgb;

class EffectsPictureTest : public testing::Test {
 protected:
  void OpenLevel(int level) {
    std::string error;
    testing_support::GameSetup setup;
    setup.startLevel = level;
    ASSERT_TRUE(shot_.Init(setup, &error)) << error;
    shot_.fixture().Start();
    ASSERT_TRUE(shot_.fixture().Settle());
    // The effects are measured in the scene's base view, not the level's framing of its board.
    shot_.fixture().game().refs().boardFraming->Unframe();
  }
  // A screen point `units` world units to the camera's right of a world point.
  glm::vec2 RightOf(const glm::vec3& world, float units) {
    return shot_.ScreenOf(world + engine::Camera::main()->transform()->right() * units);
  }
  SceneShot shot_;
};

TEST_F(EffectsPictureTest, TheDockAlertFadesInAsARedBadgeOverTheBoard) {
  OpenLevel(1);
  engine::SpriteRenderer* alert = shot_.fixture().game().refs().visualLayer->dockAlert.get();
  ASSERT_NE(alert, nullptr);
  const glm::vec3 at = alert->transform()->position();
  shot_.Draw();
  const Rgb before = shot_.At(RightOf(at, 0.3f));
  alert->gameObject()->SetActive(true);
  alert->SetAlpha(1.0f);
  shot_.Draw();
  shot_.Save("dock-alert");
  const Rgb shown = shot_.At(RightOf(at, 0.3f));
  EXPECT_GT(shown.r, shown.g + 100) << "badge not red: " << shown;
  // The "!" in its middle is white.
  const Rgb mark = shot_.Brightest(shot_.ScreenOf(at), 2);
  EXPECT_GT(mark.g, 220) << mark;
  alert->SetAlpha(0.5f);
  shot_.Draw();
  const Rgb half = shot_.At(RightOf(at, 0.3f));
  EXPECT_GT(Distance(half, before), 30.0f) << half;
  EXPECT_GT(Distance(half, shown), 30.0f) << half;
}

TEST_F(EffectsPictureTest, AParticleBurstShowsItsStartColourWhereItWasEmitted) {
  OpenLevel(1);
  engine::Scene& scene = shot_.fixture().scene();
  const glm::vec3 at(3.5f, 1.0f, 4.0f);  // over the backdrop, clear of board and racks
  auto* o = scene.CreateGameObject("Burst");
  o->transform().SetPosition(at);
  auto* burst = o->AddComponent<engine::ParticleSystem>();
  burst->startColor = {0.2f, 0.85f, 0.3f, 1.0f};
  burst->burstCount = 12;
  burst->rateOverTime = 0.0f;
  burst->Play();
  ASSERT_GT(burst->particleCount(), 0);
  shot_.Draw();
  shot_.Save("particles");
  const Rgb pixel = shot_.At(shot_.ScreenOf(at));
  EXPECT_GT(pixel.g, pixel.r + 40) << pixel;
  EXPECT_GT(pixel.g, pixel.b + 30) << pixel;
  // Once every particle has died the backdrop is back.
  burst->Simulate(burst->startLifetime + 0.1f);
  shot_.Draw();
  const Rgb after = shot_.At(shot_.ScreenOf(at));
  EXPECT_LT(after.g - after.r, 40) << after;
}

TEST_F(EffectsPictureTest, AFlyingPlateLeavesAStreakInItsTrailColourBehindIt) {
  OpenLevel(1);
  game::Plate* stack = shot_.fixture().stack(0);
  ASSERT_NE(stack, nullptr);
  game::SinglePlate* top = stack->singlePlates.back().get();
  ASSERT_NE(top, nullptr);
  engine::TrailRenderer* trail = top->trail.get();
  ASSERT_NE(trail, nullptr);
  ASSERT_TRUE(shot_.fixture().Tap(0));
  // The scene's frames grow the trail; a picture is drawn after each, as a window does.
  for (int frame = 0; frame < 12; ++frame) {
    shot_.fixture().Frame();
    shot_.Draw();
  }
  shot_.Save("trail");
  const auto points = trail->points();
  ASSERT_GE(points.size(), 4u) << "the plate did not move far enough to leave a trail";
  // A point well behind the plate, clear of the plate itself.
  const glm::vec3 behind = points[points.size() - 4].position;
  ASSERT_GT(glm::distance(behind, top->transform()->position()), 2.0f * game::look::kPlateRadius);
  const Rgb with = shot_.At(shot_.ScreenOf(behind));
  trail->Clear();
  trail->emitting = false;
  shot_.Draw();
  const Rgb without = shot_.At(shot_.ScreenOf(behind));
  const Rgb streak = ToRgb(trail->startColor);
  EXPECT_LT(Distance(with, streak) + 30.0f, Distance(without, streak))
      << "with " << with << " without " << without << " streak " << streak;
}

TEST_F(EffectsPictureTest, ThroughAPerspectiveCameraStacksStillShowWhereTheCameraSaysTheyAre) {
  OpenLevel(1);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  camera->orthographic = false;
  camera->fieldOfView = 40.0f;
  shot_.Draw();
  shot_.Save("perspective");
  for (const auto& entry : shot_.fixture().runner().stacks().entries()) {
    game::Plate* stack = entry.plate.get();
    ASSERT_NE(stack, nullptr);
    const glm::vec3 top = stack->singlePlates.back()->transform()->position() +
                          glm::vec3(0.0f, game::look::kPlateWell, 0.0f);
    const Rgb pixel = shot_.AtWorld(top);
    EXPECT_LT(Distance(pixel, ToRgb(stack->lightColor)), 45.0f) << pixel;
  }
}

TEST(RendererInitTest, WithoutACurrentContextInitSaysSo) {
  platform::gl::Renderer renderer;
  std::string error;
  EXPECT_FALSE(renderer.Init(game::look::GameLook(), &error));
  EXPECT_NE(error.find("no current OpenGL ES context"), std::string::npos) << error;
}

}  // namespace
