/*
 * Checks how a camera maps world points to pixels and back, how it builds rays from pixels, which
 * camera counts as the main one, and how the screen treats bad sizes and safe areas. The camera
 * takes its pixel size from the static Screen, so the fixture resets that shared state around each
 * test. Simple views are compared with values worked by hand, while a rotated view is checked by
 * going to the screen and back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  // Screen is static, so a size set by an earlier test would still be in force here. After the
  // reset it is 1080 x 1920, which the tests that set no size rely on.
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Each call adds another object named "camera", so a test with several cameras tells them apart by
// the returned pointer.
Camera* MakeCamera(Scene& scene, bool orthographic) {
  GameObject* o = scene.CreateGameObject("camera");
  auto* camera = o->AddComponent<Camera>();
  camera->orthographic = orthographic;
  return camera;
}

}  // namespace

TEST_F(CameraTest, KnownPointsProject) {
  Scene scene;
  Screen::Set(1000, 2000);
  Camera* persp = MakeCamera(scene, false);
  persp->fieldOfView = 90.0f;  // half height at depth d is d
  persp->transform()->SetPosition({0, 10, 0});
  // Straight ahead: the screen centre.
  ExpectNear(persp->WorldToScreenPoint({0, 10, 7}), {500, 1000, 7}, 1e-3f);
  // Top edge at depth 4 is 4 up; the right edge is 4 * aspect (0.5) = 2 across.
  ExpectNear(persp->WorldToScreenPoint({2, 14, 4}), {1000, 2000, 4}, 1e-2f);

  Camera* ortho = MakeCamera(scene, true);
  ortho->orthographicSize = 8.0f;
  ortho->transform()->SetEulerAngles({90, 0, 0});  // looking straight down, up is +z
  ortho->transform()->SetPosition({1, 20, 0});
  // The half height is 8, so z = 8 lies on the top edge (2000). x = 1 is the camera's own x, hence
  // the middle column, and the depth is the drop from y = 20 to y = 0.
  ExpectNear(ortho->WorldToScreenPoint({1, 0, 8}), {500, 2000, 20}, 1e-2f);
  // The aspect of 0.5 makes the half width 4, so x = 1 - 4 = -3 is the left edge and z = -8 the
  // bottom one. The depth is 20 - 5 = 15.
  ExpectNear(ortho->WorldToScreenPoint({-3, 5, -8}), {0, 0, 15}, 1e-2f);
  // Screen (0, 0) at depth 0 is the bottom-left edge of the view on the camera's plane.
  ExpectNear(ortho->ScreenToWorldPoint({0, 0, 0}), {-3, 20, -8}, 1e-3f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripInBothProjections) {
  // These are in camera space, with z as the depth. All depths are positive, so each point lies in
  // front of the camera.
  const glm::vec3 points[] = {{0, 0, 10}, {3, -2, 25}, {-7.5f, 4, 3}, {0.1f, 0.2f, 0.5f}};
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    Scene scene;
    Camera* camera = MakeCamera(scene, orthographic);
    camera->fieldOfView = 50.0f;
    camera->orthographicSize = 12.0f;
    camera->transform()->SetPosition({1, 2, -3});
    camera->transform()->SetEulerAngles({20, -35, 5});
    for (const glm::vec3& local : points) {
      const glm::vec3 world = camera->transform()->TransformPoint(local);
      const glm::vec3 screen = camera->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.z, local.z, 1e-3f);
      ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
      // The ray through the point's pixel passes through the point.
      const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // The direction has unit length, so this dot product is the distance along the ray to the
      // spot nearest the point. If the ray missed, GetPoint would return that nearest spot and the
      // comparison would fail.
      const float along = glm::dot(world - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), world, 1e-3f);
    }
  }
}

TEST_F(CameraTest, RayStartsOnTheNearPlane) {
  Scene scene;
  Camera* camera = MakeCamera(scene, false);
  camera->nearClipPlane = 0.5f;
  const Ray centre = camera->ScreenPointToRay(glm::vec2(540, 960));
  ExpectNear(centre.origin, {0, 0, 0.5f}, 1e-4f);
  ExpectNear(centre.direction, {0, 0, 1}, 1e-5f);
  // With the near plane at zero, a perspective ray starts at the camera itself. A direction
  // normalised from that zero-length offset would be NaN.
  camera->nearClipPlane = 0.0f;
  EXPECT_FALSE(std::isnan(camera->ScreenPointToRay(glm::vec2(0, 0)).direction.x));
}

TEST_F(CameraTest, MainIsTheFirstShownMainCamera) {
  Scene scene;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = MakeCamera(scene, true);
  // The first camera shown is left out by its flag, so the result cannot come from order alone.
  ui->isMainCamera = false;
  Camera* game = MakeCamera(scene, false);
  Camera* spare = MakeCamera(scene, false);
  EXPECT_EQ(Camera::main(), game);
  game->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), spare);
  game->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), spare);  // shown again after it
  scene.Destroy(spare->gameObject());
  // Destruction takes effect during the step, and only then is the game camera expected to be the
  // main one again.
  scene.Step(1.0 / 60);
  EXPECT_EQ(Camera::main(), game);
}

TEST_F(CameraTest, ScreenRefusesEmptySizesAndClipsTheSafeArea) {
  RecordingLogSink log;
  // A zero width is refused as a whole: the previous size stays and an error is logged.
  Screen::Set(0, 100);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Screen"));
  Screen::Set(1170, 2532);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1170, 2532}));
  Screen::SetSafeArea({0, 102, 1170, 2380});
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 102, 1170, 2380}));
  // Across, -10 to 1990 is cut to 0 to 1170. Upwards, 2000 to 2900 is cut at 2532, which leaves a
  // height of 532.
  Screen::SetSafeArea({-10, 2000, 2000, 900});
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 2000, 1170, 532}));
  Screen::Set(1080, 1920);  // a new size drops the old safe area
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
}
