/*
 * Checks that a ray cast through ColliderGrid gives the same answer as Physics::Raycast over the
 * same scene. Each RayCase runs the test body once: it builds the board afresh, makes the grid
 * from the physics system with a one-layer mask, then sends the same ray through both.
 * Physics::Raycast is the reference, so no expected hit is written down.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// The name also becomes the suffix of the generated test, so it must be unique in the suite and
// hold only letters, digits or underscores.
struct RayCase {
  std::string name;
  glm::vec3 origin;
  glm::vec3 direction;
  float maxDistance;
  // GoogleTest prints the case by its name, not its bytes.
  friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

class ColliderGridTest : public ::testing::TestWithParam<RayCase> {};

// A board of small trays, one rotated and scaled, one as wide as the whole board, one disabled and
// one on another layer; the grid must answer every ray exactly as the full search does.
TEST_P(ColliderGridTest, AnswersAsTheFullSearch) {
  Scene scene;
  const auto add = [&](const std::string& name, glm::vec3 at, glm::vec3 size, int layer = 1) {
    GameObject* o = scene.CreateGameObject(name);
    o->layer = layer;
    o->transform().SetLocalPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    return o;
  };
  // Neighbours alternate between heights 0 and 0.75 and overlap by 0.2 at the edges: t00 ends at x
  // = 1.1, while t10 starts at 0.9.
  for (int x = 0; x < 6; ++x) {
    for (int z = 0; z < 6; ++z)
      add("t" + std::to_string(x) + std::to_string(z), {2.0f * x, 0.75f * ((x + z) % 2), 2.0f * z},
          {2.2f, 0.2f, 2.2f});
  }
  GameObject* turned = add("turned", {5, 1.5f, 5}, {2.2f, 0.2f, 2.2f});
  turned->transform().SetLocalRotation(glm::quat(glm::vec3(0.3f, 0.7f, 0.0f)));
  turned->transform().SetLocalScale({1.5f, 2.0f, 0.5f});
  add("floor", {5, -2.0f, 5}, {400.0f, 0.2f, 400.0f});
  add("twin", {4, 0.0f, 4}, {2.2f, 0.2f, 2.2f});  // same place as t22: the first joined wins
  add("other", {3, 2.0f, 3}, {3, 0.2f, 3}, 2);
  add("off", {1, 2.5f, 1}, {3, 0.2f, 3})->GetComponent<BoxCollider>()->SetEnabled(false);
  scene.Step(1.0 / 60);

  // Bit 1 selects layer 1, the default of add, and leaves out "other" on layer 2.
  const std::uint32_t mask = 1u << 1;
  const ColliderGrid grid(Physics::System(), mask);
  const RayCase& c = GetParam();
  const auto full = Physics::Raycast(c.origin, c.direction, c.maxDistance, mask);
  const auto fast = grid.Raycast(c.origin, c.direction, c.maxDistance);
  // A mismatch ends the test here, so past the next line both results hold a hit and can be
  // dereferenced.
  ASSERT_EQ(full.has_value(), fast.has_value());
  if (!full) return;
  EXPECT_EQ(full->collider, fast->collider);
  EXPECT_FLOAT_EQ(full->distance, fast->distance);
}

// UpTooShortToReach starts at y = 0.05 below t10, whose underside at 0.65 is 0.6 away, beyond the
// ray's reach of 0.3.
INSTANTIATE_TEST_SUITE_P(
    Rays, ColliderGridTest,
    ::testing::Values(RayCase{"UpUnderACover", {0.5f, -0.6f, 0.5f}, {0, 1, 0}, 1.0f},
                      RayCase{"UpFromInsideItsOwnTray", {0.5f, 0.05f, 0.5f}, {0, 1, 0}, 1.0f},
                      RayCase{"UpTooShortToReach", {2.5f, 0.05f, 0.5f}, {0, 1, 0}, 0.3f},
                      RayCase{"UpIntoTheTurnedBox", {5.2f, 0.9f, 5.1f}, {0, 1, 0}, 1.5f},
                      RayCase{"DownOntoTheSamePlaceTwice", {4, 3.0f, 4}, {0, -1, 0}, 10.0f},
                      RayCase{"DownToTheWideFloor", {30, 0.0f, 30}, {0, -1, 0}, 5.0f},
                      RayCase{"SlantingAcrossTheBoard", {-1, 2.0f, -1}, {1, -0.2f, 1}, 20.0f},
                      RayCase{"EndlessAlongX", {-5, 0.0f, 2}, {1, 0, 0}, PhysicsSystem::kInfinity},
                      RayCase{"PastTheDisabledAndTheOtherLayer", {1, 4.0f, 1}, {0, -1, 0}, 3.0f}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

}  // namespace
