// Contact shadows on a hand-built scene: one tray, one plate held above it, a camera looking down
// at the game's angle. The plate darkens the tray beneath it, less the higher it floats, and the
// darkening is a shadow (the tray's own hue), not the plate seen through.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/look/GameLook.h"
#include "game/look/GameMeshes.h"
#include "game/look/GamePictures.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/native/OffscreenContext.h"
#include "tests/platform/gl/SceneShot.h"

namespace {

using gl_testing::Rgb;

constexpr int kWidth = 240;
constexpr int kHeight = 240;

class ShadowPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(context_.Init(kWidth, kHeight, 4, &error)) << error;
    ASSERT_TRUE(renderer_.Init(game::look::GameLook(), &error)) << error;
    engine::Screen::Set(kWidth, kHeight);
    auto* cameraObject = scene_.CreateGameObject("Camera");
    cameraObject->transform().SetPosition({0.0f, 6.0f, -3.5f});
    cameraObject->transform().SetLocalEulerAngles({60.0f, 0.0f, 0.0f});
    camera_ = cameraObject->AddComponent<engine::Camera>();
    camera_->orthographic = true;
    camera_->orthographicSize = 1.4f;
    AddMesh("Tray", "tray", {0.93f, 0.9f, 0.85f, 1.0f});
    plate_ = AddMesh("Plate", "plate", {0.35f, 0.6f, 0.98f, 1.0f});
  }
  void TearDown() override { engine::Screen::Reset(); }

  engine::GameObject* AddMesh(const char* name, const char* mesh, engine::Color color) {
    auto* o = scene_.CreateGameObject(name);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    auto material = engine::Material::Create(name, name);
    material->SetColor(color);
    r->SetSharedMaterial(material);
    return o;
  }

  // The tray's top just in front of where the plate's shadow falls, as the camera sees it.
  Rgb TrayInFrontOfThePlate() {
    context_.Bind();
    renderer_.Draw(scene_, kWidth, kHeight);
    pixels_ = context_.ReadPixels();
    const glm::vec3 world(0.0f, 0.1f, -(game::look::kPlateRadius - 0.06f));
    const glm::vec3 screen = camera_->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  int Brightness(Rgb c) { return c.r + c.g + c.b; }

  platform::gl::OffscreenContext context_;
  platform::gl::Renderer renderer_;
  engine::Scene scene_;
  engine::Camera* camera_ = nullptr;
  engine::GameObject* plate_ = nullptr;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(ShadowPictureTest, APlateAboveTheTrayDarkensItLessTheHigherItFloats) {
  plate_->SetActive(false);
  const Rgb bare = TrayInFrontOfThePlate();
  plate_->SetActive(true);
  // Low over the tray the shadow peeks out in front of the plate; higher, it is fainter.
  plate_->transform().SetPosition({0.0f, 0.15f, 0.0f});
  const Rgb low = TrayInFrontOfThePlate();
  plate_->transform().SetPosition({0.0f, 1.0f, 0.0f});
  const Rgb high = TrayInFrontOfThePlate();

  EXPECT_LT(Brightness(low), Brightness(bare) - 30) << low << " vs bare " << bare;
  EXPECT_LT(Brightness(low), Brightness(high) - 10) << low << " vs high " << high;
  EXPECT_LE(Brightness(high), Brightness(bare)) << high;
  // A shadow keeps the tray's warm hue: red stays above blue, unlike the blue plate.
  EXPECT_GT(low.r, low.b) << low;
}

}  // namespace
