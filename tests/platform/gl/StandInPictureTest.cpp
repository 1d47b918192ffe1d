// The meshes' stand-ins change what is drawn, not what is seen: the largest bundled board, at rest,
// with plates lifting off their stacks and in flight, and through a perspective camera, draws the
// same picture with the stand-ins as with every piece drawn whole, for a fraction of the triangles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "game/look/GameLook.h"
#include "tests/platform/gl/SceneShot.h"

namespace {

using gl_testing::SceneShot;

// The look with every stand-in left out.
engine::draw::Look WholeLook() {
  engine::draw::Look look = game::look::GameLook();
  for (auto& mesh : look.meshes) mesh.standIns.clear();
  return look;
}

class StandInPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    testing_support::GameSetup setup;
    setup.startLevel = 99;  // one of the largest: 168 plates on 14 trays
    ASSERT_TRUE(shot_.Init(setup, &error)) << error;
    ASSERT_TRUE(whole_.Init(WholeLook(), &error)) << error;
    shot_.fixture().Start();
    ASSERT_TRUE(shot_.fixture().Settle());
  }

  // Draws the scene both ways and expects the same picture; answers the triangles each took.
  std::pair<std::int64_t, std::int64_t> ExpectTheSamePicture(const std::string& name) {
    shot_.Draw();
    const auto cheap = shot_.pixels();
    const std::int64_t cheapTriangles = shot_.stats().triangles;
    shot_.DrawWith(whole_);
    const auto& full = shot_.pixels();
    int differing = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
      if (std::abs(static_cast<int>(full[i]) - static_cast<int>(cheap[i])) > 2) ++differing;
    }
    EXPECT_EQ(differing, 0) << name;
    const std::int64_t fullTriangles = shot_.stats().triangles;
    if (differing > 0) {  // both pictures, to look at side by side
      shot_.Save("standin-whole-" + name);
      shot_.Draw();
      shot_.Save("standin-cheap-" + name);
    }
    return {cheapTriangles, fullTriangles};
  }

  SceneShot shot_;
  platform::gl::Renderer whole_;
};

TEST_F(StandInPictureTest, AtRestLiftingOffAndInFlightThePictureIsTheWholeMeshes) {
  const auto [cheap, full] = ExpectTheSamePicture("rest");
  EXPECT_LT(cheap * 3, full * 2) << "stand-ins save over a third of the triangles at rest: "
                                 << cheap << " of " << full;
  int tapped = 0;
  for (int index = 0; index < 60 && tapped < 3; ++index) {
    if (!shot_.fixture().Tap(index)) continue;
    ++tapped;
    for (int frame = 0; frame < 4; ++frame) {
      shot_.fixture().Frame();
      ExpectTheSamePicture("tap" + std::to_string(tapped) + "-frame" + std::to_string(frame));
    }
  }
  EXPECT_EQ(tapped, 3);
  shot_.fixture().Advance(0.3);
  ExpectTheSamePicture("flight");
}

TEST_F(StandInPictureTest, ThroughAPerspectiveCameraThePictureIsTheWholeMeshes) {
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  camera->orthographic = false;
  camera->fieldOfView = 40.0f;
  ExpectTheSamePicture("perspective");
}

}  // namespace
