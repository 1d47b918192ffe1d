// Touches as a player aims them: at what is drawn. Every bundled level on the phone, every stack
// that can be played: points all over the part of its top face that no nearer object hides, and
// points just beside its outline, must select that stack and no other.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "game/board/Plate.h"
#include "game/content/AllPrefabs.h"
#include "game/content/BoardRules.h"
#include "game/input/InputManager.h"
#include "game/input/ScreenOutline.h"
#include "game/presentation/BoardFraming.h"
#include "game/scene/GameScene.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using testing_support::GameFixture;
using testing_support::GameSetup;

struct Shape {
  engine::GameObject* object;
  ScreenPolygon outline;
  float eyeDistance;
};

std::vector<Shape> PickableShapes(engine::Scene& scene, const engine::Camera& camera) {
  std::vector<Shape> out;
  const int plateLayer = engine::Layers::NameToLayer(kPlateLayer);
  const glm::vec3 eye = camera.transform()->position();
  for (engine::BoxCollider* c : scene.GetSystem<engine::PhysicsSystem>().colliders()) {
    if (!c || !c->isQueryable() || c->gameObject()->layer != plateLayer) continue;
    const bool round = c->gameObject()->GetComponent<Plate>() != nullptr;
    out.push_back({c->gameObject(), ScreenOutline(camera, *c, round),
                   glm::distance(c->gameObject()->transform().position(), eye)});
  }
  return out;
}

Plate* Pick(InputManager& input, glm::vec2 at) {
  input.ResetTouchData();
  input.SelectionHighlight(glm::vec3(at, 0.0f));
  Plate* picked = input.selectedPlate.get();
  input.ResetTouchData();
  return picked;
}

// The bundled levels are walked in parts of this many, each a test of its own, so that no one
// test runs long and the parts run side by side.
constexpr int kLevelsPerPart = 50;

class VisibleTopTouchTest : public testing::TestWithParam<int> {};

TEST_P(VisibleTopTouchTest, EveryPlayableStackOfEveryBundledLevelTakesTouchesOnWhatIsDrawnOfIt) {
  int levels = 0;
  {
    GameFixture probe;
    levels = static_cast<int>(probe.game().content().prefabs.processedLevelDataFiles.size());
  }
  ASSERT_GT(levels, 0);
  const int first = GetParam() * kLevelsPerPart + 1;
  const int last = std::min(levels, first + kLevelsPerPart - 1);
  if (first > levels) GTEST_SKIP() << "the bundled set has no level from " << first << " on";
  int touched = 0;
  for (int level = first; level <= last; ++level) {
    SCOPED_TRACE("level file " + std::to_string(level));
    GameSetup setup;
    setup.startLevel = level;
    setup.screenWidth = 1170;
    setup.screenHeight = 2532;
    GameFixture f(setup);
    f.Start();
    f.Advance(0.5);  // the gray check has run
    const engine::Camera& camera = *f.game().refs().camera;
    InputManager& input = *f.game().refs().inputManager;
    const float slop = InputManager::kTouchSlop * BoardFraming::PixelsPerReferencePixel();
    const std::vector<Shape> shapes = PickableShapes(f.scene(), camera);
    for (const Shape& shape : shapes) {
      Plate* stack = shape.object->GetComponent<Plate>();
      if (!stack || !stack->IsPlayable()) continue;
      const std::string name = "stack at (" + std::to_string(stack->transform()->position().x) +
                               ", " + std::to_string(stack->transform()->position().z) + ")";
      // Hidden where a nearer object's outline lies over it.
      auto hidden = [&](glm::vec2 p) {
        for (const Shape& other : shapes) {
          if (other.object != shape.object && other.eyeDistance < shape.eyeDistance &&
              PolygonContains(other.outline, p))
            return true;
        }
        return false;
      };
      const ScreenPolygon top = ScreenTopFace(camera, *stack->b_collider);
      glm::vec2 centre(0.0f);
      for (glm::vec2 p : top) centre += p;
      centre /= static_cast<float>(top.size());
      std::vector<glm::vec2> onTop{centre};
      for (std::size_t i = 0; i < top.size(); i += 4) {
        for (float t : {0.35f, 0.7f, 0.97f}) onTop.push_back(centre + (top[i] - centre) * t);
      }
      for (glm::vec2 p : onTop) {
        if (hidden(p)) continue;
        ++touched;
        EXPECT_EQ(Pick(input, p), stack) << name << ", top face point (" << p.x << ", " << p.y
                                         << "), centre (" << centre.x << ", " << centre.y << ")";
      }
      // Just beside the outline, where no other outline is as near: the stack still takes it.
      glm::vec2 outlineCentre(0.0f);
      for (glm::vec2 p : shape.outline) outlineCentre += p;
      outlineCentre /= static_cast<float>(shape.outline.size());
      for (std::size_t i = 0; i < shape.outline.size(); i += 5) {
        const glm::vec2 out = glm::normalize(shape.outline[i] - outlineCentre);
        const glm::vec2 p = shape.outline[i] + out * (slop - 2.0f);
        bool alone = true;
        for (const Shape& other : shapes) {
          if (other.object != shape.object && DistanceToPolygon(other.outline, p) <= slop + 1.0f)
            alone = false;
        }
        if (!alone) continue;
        ++touched;
        EXPECT_EQ(Pick(input, p), stack)
            << name << ", beside its outline at (" << p.x << ", " << p.y << ")";
      }
    }
  }
  EXPECT_GT(touched, 10 * (last - first + 1)) << "the walk touched what it should";
}

INSTANTIATE_TEST_SUITE_P(Levels, VisibleTopTouchTest, testing::Range(0, 8),
                         [](const testing::TestParamInfo<int>& info) {
                           return "From" + std::to_string(info.param * kLevelsPerPart + 1);
                         });

}  // namespace
}  // namespace game
