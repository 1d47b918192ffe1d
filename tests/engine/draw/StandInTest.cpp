// A mesh's cheaper stand-ins take its place only where they apply: seen from within their cone,
// and for a covering one only while another instance stands right on it. No GL: the frame's
// instance lists are plain data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/draw/FrameBuilder.h"
#include "engine/draw/MeshBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::draw::FrameBuilder;
using engine::draw::FrameData;
using engine::draw::Look;
using engine::draw::MeshLook;

// "dish" (0) with "dish/covered" (1), for when another dish stands 0.15 above, and "dish/upright"
// (2), for when the camera is within 45 degrees of its up axis.
Look DishLook() {
  Look look;
  MeshLook dish;
  dish.name = "dish";
  dish.data = engine::draw::Sphere(0.4f, 4, 8, 0);
  dish.coverReach = 0.16f;
  dish.coverSlack = 0.01f;
  dish.standIns = {{"dish/covered", {0.0f, 0.866f, -0.5f}, 0.98f, true},
                   {"dish/upright", {0.0f, 1.0f, 0.0f}, 0.7071f, false}};
  look.meshes.push_back(dish);
  for (const char* name : {"dish/covered", "dish/upright"}) {
    MeshLook standIn;
    standIn.name = name;
    standIn.data = dish.data;
    look.meshes.push_back(standIn);
  }
  return look;
}

class StandInTest : public testing::Test {
 protected:
  StandInTest() {
    auto* eye = scene_.CreateGameObject("Camera");
    eye->transform().SetPosition({0.0f, 17.25f, -9.5f});
    eye->transform().SetLocalEulerAngles({60.0f, 0.0f, 0.0f});
    eye->AddComponent<engine::Camera>()->orthographic = true;
  }

  engine::Transform* Dish(const glm::vec3& at, const glm::vec3& angles = glm::vec3(0.0f)) {
    auto* o = scene_.CreateGameObject("Dish");
    o->transform().SetPosition(at);
    o->transform().SetLocalEulerAngles(angles);
    o->AddComponent<engine::MeshRenderer>()->mesh = "dish";
    return &o->transform();
  }

  // How many instances each of the three meshes draws.
  std::vector<std::size_t> Counts() {
    builder_.Build(scene_, 540, 960, &frame_);
    return {frame_.meshes[0].size(), frame_.meshes[1].size(), frame_.meshes[2].size()};
  }

  engine::Scene scene_;
  FrameBuilder builder_{DishLook()};
  FrameData frame_;
};

TEST_F(StandInTest, AStackShowsItsLowerDishesCoveredAndItsTopOneUpright) {
  for (int i = 0; i < 3; ++i) Dish({1.0f, 0.15f * static_cast<float>(i), 2.0f});
  Dish({3.0f, 0.0f, 2.0f});  // alone
  EXPECT_EQ(Counts(), (std::vector<std::size_t>{0, 2, 2}));
}

TEST_F(StandInTest, ADishLiftingOffOrTiltedInFlightNoLongerCoversOrStandsIn) {
  Dish({0.0f, 0.0f, 0.0f});
  engine::Transform* top = Dish({0.0f, 0.15f, 0.0f});
  ASSERT_EQ(Counts(), (std::vector<std::size_t>{0, 1, 1}));
  struct Pose {
    const char* name;
    glm::vec3 at, angles;
    std::vector<std::size_t> counts;
  };
  const Pose poses[] = {
      {"LiftedOff", {0.0f, 0.2f, 0.0f}, {}, {0, 0, 2}},
      {"SlidAside", {0.03f, 0.15f, 0.0f}, {}, {0, 0, 2}},
      {"Tilted", {0.0f, 0.15f, 0.0f}, {0.0f, 0.0f, 20.0f}, {0, 0, 2}},
      {"OnItsSide", {0.0f, 0.6f, 0.0f}, {0.0f, 0.0f, 80.0f}, {1, 0, 1}},
  };
  for (const Pose& pose : poses) {
    top->SetPosition(pose.at);
    top->SetLocalEulerAngles(pose.angles);
    EXPECT_EQ(Counts(), pose.counts) << pose.name;
  }
}

TEST(WithoutFacesTest, DropsOnlyThePickedAndEmptyTrianglesAndKeepsEveryVertex) {
  // A lathed disc: its centre band has triangles of no area at the axis.
  const auto disc =
      engine::draw::Lathe({{0.0f, 0.0f, 0}, {0.5f, 0.0f, 0}, {0.5f, 0.1f, 0}, {0.0f, 0.1f, 1}}, 8);
  const auto kept = engine::draw::WithoutFaces(disc, nullptr);
  EXPECT_EQ(kept.vertices.size(), disc.vertices.size());
  EXPECT_EQ(kept.triangleCount(),
            disc.triangleCount() - 16);  // a degenerate one per segment, twice
  const auto noBottom = engine::draw::WithoutFaces(
      disc, [](const glm::vec3&, const glm::vec3& n) { return n.y < -0.9f; });
  EXPECT_EQ(noBottom.triangleCount(), kept.triangleCount() - 8);
  for (std::size_t i = 0; i < noBottom.indices.size(); i += 3) {
    const glm::vec3 a = noBottom.vertices[noBottom.indices[i]].position;
    const glm::vec3 b = noBottom.vertices[noBottom.indices[i + 1]].position;
    const glm::vec3 c = noBottom.vertices[noBottom.indices[i + 2]].position;
    EXPECT_FALSE(a.y == 0.0f && b.y == 0.0f && c.y == 0.0f) << "a bottom triangle is left";
  }
}

}  // namespace
