// The view the 3D pass draws through is the engine camera's own: a world point lands on the pixel
// Camera::WorldToScreenPoint names (the one taps are picked at), through either projection and
// for a tilted, moved camera. No GL needed: the view is plain data.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/draw/FrameBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {

struct ViewCase {
  const char* name;
  bool orthographic;
  glm::vec3 cameraPosition;
  glm::vec3 cameraAngles;
  // GoogleTest prints the case by its name, not its bytes.
  friend void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }
};

class FrameViewTest : public testing::TestWithParam<ViewCase> {
 protected:
  void TearDown() override { engine::Screen::Reset(); }
};

TEST_P(FrameViewTest, AWorldPointLandsOnThePixelTheCameraNamesForIt) {
  const ViewCase& c = GetParam();
  engine::Screen::Set(540, 960);
  engine::Scene scene;
  auto* o = scene.CreateGameObject("Camera");
  o->transform().SetPosition(c.cameraPosition);
  o->transform().SetLocalEulerAngles(c.cameraAngles);
  auto* camera = o->AddComponent<engine::Camera>();
  camera->orthographic = c.orthographic;
  camera->orthographicSize = 7.0f;
  camera->fieldOfView = 40.0f;
  const engine::draw::FrameView view = engine::draw::FrameBuilder::ViewFor(scene, 540.0f / 960.0f);
  ASSERT_TRUE(view.hasCamera);
  const std::vector<glm::vec3> points = {
      {0.0f, 0.0f, 0.0f}, {3.0f, 0.4f, 5.0f}, {-4.0f, 0.0f, -6.0f}, {2.5f, 1.2f, 7.0f}};
  for (const glm::vec3& p : points) {
    const glm::vec4 clip = view.viewProjection * glm::vec4(p, 1.0f);
    ASSERT_GT(clip.w, 0.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec2 pixel = (ndc + 1.0f) * 0.5f * glm::vec2(540.0f, 960.0f);
    const glm::vec3 expected = camera->WorldToScreenPoint(p);
    EXPECT_NEAR(pixel.x, expected.x, 0.05f) << p.x << "," << p.y << "," << p.z;
    EXPECT_NEAR(pixel.y, expected.y, 0.05f) << p.x << "," << p.y << "," << p.z;
    // In front of the camera, inside its clip planes: drawn, not clipped away.
    const float depth = clip.z / clip.w;
    EXPECT_GT(depth, -1.0f);
    EXPECT_LT(depth, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameViewTest,
    testing::Values(
        ViewCase{"OrthographicAtTheGamesAngle", true, {0.0f, 17.25f, -9.5f}, {60.0f, 0.0f, 0.0f}},
        ViewCase{"PerspectiveAtTheGamesAngle", false, {0.0f, 17.25f, -9.5f}, {60.0f, 0.0f, 0.0f}},
        ViewCase{
            "PerspectiveTurnedAndRolled", false, {-3.0f, 12.0f, -12.0f}, {50.0f, 15.0f, 5.0f}}),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(FrameViewNoCameraTest, ASceneWithoutAMainCameraHasNoView) {
  engine::Scene scene;
  EXPECT_FALSE(engine::draw::FrameBuilder::ViewFor(scene, 1.0f).hasCamera);
}

}  // namespace
