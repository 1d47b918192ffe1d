// The real window under Xvfb, looked at where the game says things are: the board of level 1
// with each stack in its palette colour, a gray stack visibly gray, the target in its colour.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/board/Plate.h"
#include "game/board/Tray.h"
#include "game/content/AllColors.h"
#include "game/content/ColorType.h"
#include "game/content/LevelInfo.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/ui/TutorialManager.h"
#include "tests/platform/sdl/WindowRun.h"

using window_test::ScriptedShot;

namespace {

// Hue without brightness: lighting makes a plate lighter or darker, not another colour.
glm::vec3 Chroma(const engine::Color& c) {
  float m = std::max({c.x, c.y, c.z, 1e-3f});
  return glm::vec3(c) / m;
}

float Saturation(const engine::Color& c) {
  return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z});
}

std::string Text(const engine::Color& c) {
  return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
}

engine::Camera& CameraOf(ScriptedShot& shot) { return *shot.twin->simulator->game().refs().camera; }

glm::vec2 ScreenOf(ScriptedShot& shot, const game::Plate& plate) {
  glm::vec3 world = plate.transform()->TransformPoint(plate.b_collider->center);
  return glm::vec2(CameraOf(shot).WorldToScreenPoint(world));
}

// Where a ray first meets a stack drawn as an upright cylinder inside its pick box (the plates are
// round; the box is square), or a negative number.
float RayHitsStack(const engine::Ray& ray, const game::Plate& plate) {
  const engine::BoxCollider& box = *plate.b_collider;
  const glm::vec3 c = plate.transform()->TransformPoint(box.center);
  const float r = 0.5f * std::min(box.size.x, box.size.z) * 0.95f;
  const float y0 = c.y - 0.5f * box.size.y, y1 = c.y + 0.5f * box.size.y;
  float best = -1.0f;
  auto take = [&](float t) {
    if (t > 0.0f && (best < 0.0f || t < best)) best = t;
  };
  // The top cap, then the side.
  if (std::abs(ray.direction.y) > 1e-6f) {
    float t = (y1 - ray.origin.y) / ray.direction.y;
    glm::vec3 p = ray.origin + t * ray.direction;
    if (glm::length(glm::vec2(p.x - c.x, p.z - c.z)) <= r) take(t);
  }
  glm::vec2 o(ray.origin.x - c.x, ray.origin.z - c.z), d(ray.direction.x, ray.direction.z);
  float a = glm::dot(d, d), b = 2.0f * glm::dot(o, d), k = glm::dot(o, o) - r * r;
  float disc = b * b - 4.0f * a * k;
  if (a > 1e-9f && disc >= 0.0f) {
    for (float t : {(-b - std::sqrt(disc)) / (2.0f * a), (-b + std::sqrt(disc)) / (2.0f * a)}) {
      float y = ray.origin.y + t * ray.direction.y;
      if (y >= y0 && y <= y1) take(t);
    }
  }
  return best;
}

// The pixels of the points of a stack that a player sees: points of its round top and of its side
// that faces the camera, whose ray from the camera meets no other stack and no tray before them.
std::vector<engine::Color> VisiblePixels(ScriptedShot& shot, const game::Plate& plate) {
  auto& camera = CameraOf(shot);
  const auto& stacks = shot.twin->simulator->game().refs().levelManager->levelInfo->allPlates;
  const engine::BoxCollider& box = *plate.b_collider;
  const glm::vec3 centre = plate.transform()->TransformPoint(box.center);
  const float r = 0.5f * std::min(box.size.x, box.size.z) * 0.8f;
  const float h = 0.5f * box.size.y;
  std::vector<glm::vec3> points;
  for (float u = -0.8f; u <= 0.81f; u += 0.2f) {
    for (float v = -0.8f; v <= 0.81f; v += 0.2f) {
      if (u * u + v * v <= 0.64f) points.push_back(centre + glm::vec3(u * r, h, v * r));
    }
  }
  const glm::vec3 toCamera = camera.transform()->position() - centre;
  const float facing = std::atan2(toCamera.z, toCamera.x);
  for (float a = -1.0f; a <= 1.01f; a += 0.25f) {
    for (float y = -0.6f; y <= 0.81f; y += 0.2f) {
      points.push_back(centre +
                       glm::vec3(r * std::cos(facing + a), y * h, r * std::sin(facing + a)));
    }
  }
  std::vector<engine::Color> seen;
  for (const glm::vec3& world : points) {
    glm::vec3 screen = camera.WorldToScreenPoint(world);
    engine::Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
    const float own = glm::distance(ray.origin, world) - 0.02f;
    bool covered = false;
    for (const auto& other : stacks) {
      if (!other || other.get() == &plate) continue;
      float t = RayHitsStack(ray, *other);
      covered = covered || (t > 0.0f && t < own);
    }
    for (const auto& hit : engine::Physics::RaycastAll(ray.origin, ray.direction, own))
      covered = covered || hit.collider->gameObject()->GetComponent<game::Tray>() != nullptr;
    if (!covered)
      seen.push_back(shot.image.At(static_cast<int>(screen.x), static_cast<int>(screen.y)));
  }
  return seen;
}

// The middle one by brightness, so an edge or a highlight does not decide.
engine::Color Median(std::vector<engine::Color> pixels) {
  std::sort(pixels.begin(), pixels.end(),
            [](const auto& a, const auto& b) { return a.x + a.y + a.z < b.x + b.y + b.z; });
  return pixels.empty() ? engine::Color{0.0f} : pixels[pixels.size() / 2];
}

// The palette colour nearest in hue, among every colour of the palette.
game::ColorType NearestPaletteColor(ScriptedShot& shot, const engine::Color& pixel) {
  const game::AllColors& palette = *shot.twin->simulator->game().refs().levelManager->allColors;
  game::ColorType best = game::ColorType::NoColor;
  float bestDistance = 1e9f;
  for (int c = 1; c <= 10; ++c) {
    const auto type = static_cast<game::ColorType>(c);
    float d = glm::length(Chroma(palette.GetColor(type)) - Chroma(pixel));
    if (d < bestDistance) {
      bestDistance = d;
      best = type;
    }
  }
  return best;
}

}  // namespace

TEST(WindowBoardTest, LevelOneShowsEveryStackInItsPaletteColourAndTheTargetInItsOwn) {
  ScriptedShot shot("settle\n");
  ASSERT_EQ(shot.result.status, 0) << shot.result.err;
  ASSERT_FALSE(shot.image.empty());
  ASSERT_EQ(shot.image.width, window_test::kWidth);
  ASSERT_EQ(shot.image.height, window_test::kHeight);
  auto& refs = shot.twin->simulator->game().refs();
  const auto& stacks = refs.levelManager->levelInfo->allPlates;
  ASSERT_EQ(stacks.size(), 4u);
  // The tutorial hand lies over the stack it points at; the others are in plain view.
  const glm::vec2 hand = glm::vec2(refs.tutorialManager->handScreenPosition());
  const game::Plate* hinted = nullptr;
  for (const auto& ref : stacks) {
    if (!hinted ||
        glm::distance(ScreenOf(shot, *ref), hand) < glm::distance(ScreenOf(shot, *hinted), hand))
      hinted = ref.get();
  }
  int seen = 0;
  for (const auto& ref : stacks) {
    const game::Plate& plate = *ref;
    if (&plate == hinted) continue;
    SCOPED_TRACE(game::ColorTypeName(plate.colorInfo));
    auto pixels = VisiblePixels(shot, plate);
    ASSERT_GE(pixels.size(), 20u) << "a stack of the only layer is in plain view";
    engine::Color pixel = Median(pixels);
    EXPECT_GT(Saturation(pixel), 0.25f) << "a coloured stack, not gray: " << Text(pixel);
    EXPECT_EQ(NearestPaletteColor(shot, pixel), plate.colorInfo) << Text(pixel);
    ++seen;
  }
  EXPECT_EQ(seen, 3);

  // The current target's rack is drawn in the target's colour: the coloured pixels around its
  // places (the rack's rim; its recesses are light) are of that colour.
  const auto& targets = refs.levelManager->levelInfo->allTargets;
  ASSERT_FALSE(targets.empty());
  const game::Target& first = *targets.front();
  ASSERT_FALSE(first.slots.empty());
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const auto& slot : first.slots) {
    glm::vec2 at = glm::vec2(CameraOf(shot).WorldToScreenPoint(slot->transform()->position()));
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
  }
  std::vector<engine::Color> coloured;
  for (int y = static_cast<int>(lo.y) - 30; y <= static_cast<int>(hi.y) + 30; ++y) {
    for (int x = static_cast<int>(lo.x) - 30; x <= static_cast<int>(hi.x) + 30; ++x) {
      engine::Color c = shot.image.At(x, y);
      if (Saturation(c) > 0.25f) coloured.push_back(c);
    }
  }
  ASSERT_GT(coloured.size(), 200u) << "the rack shows colour";
  engine::Color pixel = Median(coloured);
  EXPECT_EQ(NearestPaletteColor(shot, pixel), first.color) << Text(pixel);
}

TEST(WindowBoardTest, AStackOnACoveredLayerIsVisiblyGray) {
  ScriptedShot shot("settle\n", 3);  // file 3 has stacks under an upper layer
  ASSERT_EQ(shot.result.status, 0) << shot.result.err;
  ASSERT_FALSE(shot.image.empty());
  int grayInView = 0, colouredInView = 0;
  for (const auto& ref : shot.twin->simulator->game().refs().levelManager->levelInfo->allPlates) {
    const game::Plate* plate = ref.get();
    if (!plate || plate->isMystery) continue;
    auto pixels = VisiblePixels(shot, *plate);
    if (pixels.size() < 3) continue;
    engine::Color pixel = Median(pixels);
    SCOPED_TRACE(std::string(game::ColorTypeName(plate->colorInfo)) +
                 (plate->isGray ? " gray" : ""));
    if (plate->isGray) {
      ++grayInView;
      // The renderer washes a covered layer to a neutral gray; the trays' cream is warmer.
      EXPECT_LT(Saturation(pixel), 0.04f) << Text(pixel);
    } else {
      ++colouredInView;
      EXPECT_GT(Saturation(pixel), 0.25f) << Text(pixel);
      EXPECT_EQ(NearestPaletteColor(shot, pixel), plate->colorInfo) << Text(pixel);
    }
  }
  EXPECT_GT(grayInView, 0) << "the level has a gray stack in view";
  EXPECT_GT(colouredInView, 0);
}
