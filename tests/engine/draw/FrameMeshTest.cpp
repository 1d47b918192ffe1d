// A renderer is drawn with the mesh its name says in the frame it is drawn, though the frame
// builder keeps what it looked up from one frame to the next. No GL: the instance lists are data.

#include <gtest/gtest.h>

#include <memory>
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

Look LookOf(const std::vector<std::string>& names) {
  Look look;
  for (const std::string& name : names) {
    engine::draw::MeshLook mesh;
    mesh.name = name;
    mesh.data = engine::draw::Sphere(0.4f, 4, 8, 0);
    look.meshes.push_back(mesh);
  }
  return look;
}

class FrameMeshTest : public testing::Test {
 protected:
  FrameMeshTest() {
    auto* eye = scene_.CreateGameObject("Camera");
    eye->transform().SetPosition({0.0f, 10.0f, -10.0f});
    eye->transform().SetLocalEulerAngles({45.0f, 0.0f, 0.0f});
    eye->AddComponent<engine::Camera>();
    renderer_ = scene_.CreateGameObject("Piece")->AddComponent<engine::MeshRenderer>();
  }

  // Instances per mesh of `builder`'s look, in its order.
  std::vector<std::size_t> Counts(FrameBuilder& builder) {
    builder.Build(scene_, 540, 960, &frame_);
    std::vector<std::size_t> counts;
    for (const auto& list : frame_.meshes) counts.push_back(list.size());
    return counts;
  }

  engine::Scene scene_;
  engine::MeshRenderer* renderer_ = nullptr;
  FrameData frame_;
};

TEST_F(FrameMeshTest, ARenamedMeshIsDrawnAsItsNewMeshFromTheNextFrameOn) {
  FrameBuilder builder(LookOf({"cup", "dish"}));
  const struct {
    const char* mesh;
    std::vector<std::size_t> drawn;
  } frames[] = {{"cup", {1, 0}}, {"dish", {0, 1}}, {"no such mesh", {0, 0}}, {"cup", {1, 0}}};
  for (const auto& f : frames) {
    renderer_->mesh = f.mesh;
    EXPECT_EQ(Counts(builder), f.drawn) << f.mesh;
  }
}

TEST_F(FrameMeshTest, TwoBuildersOfDifferentLooksEachDrawTheRendererWithTheirOwnMesh) {
  FrameBuilder first(LookOf({"cup", "dish"}));
  FrameBuilder second(LookOf({"dish", "bowl", "cup"}));
  renderer_->mesh = "cup";
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(Counts(first), (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(Counts(second), (std::vector<std::size_t>{0, 0, 1}));
  }
  // A builder made where an earlier one was gets a numbering of its own.
  auto made = std::make_unique<FrameBuilder>(LookOf({"cup"}));
  EXPECT_EQ(Counts(*made), (std::vector<std::size_t>{1}));
  made.reset();
  made = std::make_unique<FrameBuilder>(LookOf({"dish", "cup"}));
  EXPECT_EQ(Counts(*made), (std::vector<std::size_t>{0, 1}));
}

}  // namespace
