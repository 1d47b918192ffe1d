#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

BoxCollider* AddBox(Scene& scene, const std::string& name, glm::vec3 position,
                    glm::vec3 size = glm::vec3(1.0f), int layer = 0, Transform* parent = nullptr) {
  GameObject* o = scene.CreateGameObject(name, parent);
  o->layer = layer;
  o->transform().SetLocalPosition(position);
  auto* box = o->AddComponent<BoxCollider>();
  box->size = size;
  return box;
}

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.gameObject()->name);
  return out;
}

std::vector<std::string> Names(const std::vector<BoxCollider*>& colliders) {
  std::vector<std::string> out;
  for (auto* c : colliders) out.push_back(c->gameObject()->name);
  return out;
}

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

// The cover test of the board: a point on a tray is covered only by a tray above it, never by its
// own tray, even when the point lies exactly on that tray's top face.
TEST(PhysicsQueryTest, RayFromInsideOrOnABoxDoesNotHitIt) {
  Scene scene;
  AddBox(scene, "own", {0, 0, 0}, {2, 0.2f, 2});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kUp, 1.0f));
  EXPECT_FALSE(Physics::Raycast({0.5f, 0.1f, 0.5f}, kUp, 1.0f));  // on the top face
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, -kUp, 1.0f));
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, kUp, 100.0f).empty());

  AddBox(scene, "above", {0.5f, 0.8f, 0}, {2, 0.2f, 2});
  auto hit = Physics::Raycast({0, 0, 0}, kUp, 1.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name, "above");
  EXPECT_NEAR(hit->distance, 0.7f, 1e-5f);
  EXPECT_NEAR(hit->point.y, 0.7f, 1e-5f);
  EXPECT_NEAR(hit->normal.y, -1.0f, 1e-5f);
  // The same tray just beyond the ray's reach does not cover.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kUp, 0.69f));
}

TEST(PhysicsQueryTest, RaysUseTheFullWorldTransform) {
  struct Case {
    const char* what;
    glm::vec3 euler;  // degrees, of the collider's object
    glm::vec3 scale;  // of the collider's object
    glm::vec3 parentScale;
    glm::vec3 origin;
    glm::vec3 direction;
    float expected;  // distance, or < 0 for a miss
  };
  const float diag = std::sqrt(2.0f) / 2.0f;
  const Case cases[] = {
      {"scaled along x", {0, 0, 0}, {4, 1, 1}, {1, 1, 1}, {-10, 0, 0}, {1, 0, 0}, 8.0f},
      {"scaled x, turned 90 about y",
       {0, 90, 0},
       {4, 1, 1},
       {1, 1, 1},
       {0, 0, -10},
       {0, 0, 1},
       8.0f},
      {"scaled x, turned 90, side", {0, 90, 0}, {4, 1, 1}, {1, 1, 1}, {-10, 0, 0}, {1, 0, 0}, 9.5f},
      {"turned 45 about z: corner first",
       {0, 0, 45},
       {1, 1, 1},
       {1, 1, 1},
       {-10, 0, 0},
       {1, 0, 0},
       10.0f - diag},
      {"turned 45 about z: misses beside the corner",
       {0, 0, 45},
       {1, 1, 1},
       {1, 1, 1},
       {-10, 0.72f, 0},
       {1, 0, 0},
       -1},
      {"parent scale counts", {0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {-10, 0, 0}, {1, 0, 0}, 8.5f},
      {"unnormalised direction",
       {0, 0, 0},
       {1, 1, 1},
       {1, 1, 1},
       {-10, 0, 0},
       {0.001f, 0, 0},
       9.5f},
      {"zero direction", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {-10, 0, 0}, {0, 0, 0}, -1},
      {"scaled to nothing", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {-10, 0, 0}, {1, 0, 0}, -1},
      {"pointing away", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {-10, 0, 0}, {-1, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    GameObject* parent = scene.CreateGameObject("parent");
    parent->transform().SetLocalScale(c.parentScale);
    BoxCollider* box = AddBox(scene, "box", {0, 0, 0}, {1, 1, 1}, 0, &parent->transform());
    box->transform()->SetLocalEulerAngles(c.euler);
    box->transform()->SetLocalScale(c.scale);
    auto hit = Physics::Raycast(c.origin, c.direction, 100.0f);
    if (c.expected < 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.expected, 1e-4f);
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-5f);
  }
}

TEST(PhysicsQueryTest, ColliderCentreAndSizeAreInTheObjectsSpace) {
  Scene scene;
  BoxCollider* box = AddBox(scene, "box", {5, 0, 0});
  box->transform()->SetLocalScale({2, 2, 2});
  box->transform()->SetLocalEulerAngles({0, 0, 90});  // local +x points to world +y
  box->center = {1, 0, 0};                            // world (5, 2, 0)
  box->size = {0.5f, 1, 1};                           // world 1 tall, 2 wide
  auto hit = Physics::Raycast({5, 10, 0}, -kUp, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-4f);
  EXPECT_TRUE(Physics::Raycast({4.1f, 2, 5}, {0, 0, -1}, 100.0f));  // x within 5 ± 1
  EXPECT_FALSE(Physics::Raycast({3.9f, 2, 5}, {0, 0, -1}, 100.0f));
  EXPECT_FALSE(Physics::Raycast({4.1f, 2.6f, 5}, {0, 0, -1}, 100.0f));  // y within 2 ± 0.5
}

TEST(PhysicsQueryTest, LayerMasksSelectColliders) {
  Scene scene;
  const int plate = Layers::NameToLayer("PhysicsTest.Plate");
  const int tray = Layers::NameToLayer("PhysicsTest.Tray");
  AddBox(scene, "plate", {0, 2, 0}, glm::vec3(1), plate);
  AddBox(scene, "tray", {0, 4, 0}, glm::vec3(1), tray);
  AddBox(scene, "ignored", {0, 6, 0}, glm::vec3(1), Layers::kIgnoreRaycast);

  auto trayHit = Physics::Raycast({0, 0, 0}, kUp, 100.0f, LayerMask::Of(tray));
  ASSERT_TRUE(trayHit);
  EXPECT_EQ(trayHit->gameObject()->name, "tray");
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, kUp, 100.0f)),
            (std::vector<std::string>{"plate", "tray"}));
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, kUp, 100.0f, LayerMask::kEverything)),
            (std::vector<std::string>{"plate", "tray", "ignored"}));
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, kUp, 100.0f, LayerMask::kNothing).empty());
  // An object moved to another layer is filtered by its layer at the time of the query.
  scene.Find("plate")->layer = tray;
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, kUp, 100.0f, LayerMask::Of(tray))),
            (std::vector<std::string>{"plate", "tray"}));
}

TEST(PhysicsQueryTest, RaycastAllReturnsEveryBoxAlongTheRayNearestFirst) {
  Scene scene;
  AddBox(scene, "far", {0, 0, 9});
  AddBox(scene, "near", {0, 0, 3});
  AddBox(scene, "middle", {0, 0, 6});
  AddBox(scene, "aside", {3, 0, 6});
  auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f);
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"near", "middle", "far"}));
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-5f);
  EXPECT_NEAR(hits[1].point.z, 5.5f, 1e-5f);
  EXPECT_NEAR(hits[2].distance, 8.5f, 1e-5f);
  // maxDistance counts to the entry point.
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 5.5f)),
            (std::vector<std::string>{"near", "middle"}));
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f)->gameObject()->name, "near");
  // Starting inside the middle box: it is skipped, the far one is still found.
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 6}, {0, 0, 1}, 100.0f)),
            (std::vector<std::string>{"far"}));
}

TEST(PhysicsQueryTest, OverlapBoxFindsNeighboursWithinReach) {
  Scene scene;
  const int tray = Layers::NameToLayer("PhysicsTest.Tray");
  // Trays 2 units wide: one whose centre lies within 2 units on an axis reaches into the box of
  // half-extent 1 around the origin.
  AddBox(scene, "self", {0, 0, 0}, {2, 0.2f, 2}, tray);
  AddBox(scene, "right", {1.9f, 0, 0}, {2, 0.2f, 2}, tray);
  AddBox(scene, "touching", {0, 0, -2.0f}, {2, 0.2f, 2}, tray);
  AddBox(scene, "diagonal", {1.9f, 0.5f, 1.9f}, {2, 0.2f, 2}, tray);
  AddBox(scene, "beyond", {-2.1f, 0, 0}, {2, 0.2f, 2}, tray);
  AddBox(scene, "high", {0, 1.2f, 0}, {2, 0.2f, 2}, tray);
  AddBox(scene, "other layer", {0, 0, 0}, {2, 0.2f, 2}, 0);
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}, LayerMask::Of(tray))),
            (std::vector<std::string>{"self", "right", "touching", "diagonal"}));
}

// A long thin box lying across the query box's corner: its world bounds overlap the query box,
// the box itself does not. Only a separating-axis test tells the two apart.
TEST(PhysicsQueryTest, OverlapBoxTestsOrientedBoxesExactly) {
  Scene scene;
  BoxCollider* bar = AddBox(scene, "bar", {1.6f, 1.6f, 0}, {4, 0.2f, 1});
  bar->transform()->SetLocalEulerAngles({0, 0, -45});
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}).empty());
  bar->transform()->SetLocalPosition({1.0f, 1.0f, 0});  // now crossing the corner
  EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}).size(), 1u);
  // Turned the other way it points at the box and reaches into it from further out.
  bar->transform()->SetLocalEulerAngles({0, 0, 45});
  bar->transform()->SetLocalPosition({2.1f, 2.1f, 0});
  EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}).size(), 1u);
  bar->transform()->SetLocalPosition({2.6f, 2.6f, 0});
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}).empty());
}

TEST(PhysicsQueryTest, DisabledHiddenAndDestroyedCollidersAreIgnored) {
  Scene scene;
  BoxCollider* disabled = AddBox(scene, "disabled", {0, 0, 2});
  GameObject* parent = scene.CreateGameObject("parent");
  BoxCollider* hidden = AddBox(scene, "hidden", {0, 0, 4}, glm::vec3(1), 0, &parent->transform());
  BoxCollider* doomed = AddBox(scene, "doomed", {0, 0, 6});
  AddBox(scene, "kept", {0, 0, 8});

  disabled->SetEnabled(false);
  parent->SetActive(false);
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f)),
            (std::vector<std::string>{"doomed", "kept"}));
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 3}, {0.6f, 0.6f, 1.6f})), std::vector<std::string>{});

  // Destruction takes effect at the end of the frame; until then the collider is still found.
  scene.Destroy(doomed->gameObject());
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f).size(), 2u);
  scene.Step(1.0 / 60);
  disabled->SetEnabled(true);
  parent->SetActive(true);
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f)),
            (std::vector<std::string>{"disabled", "hidden", "kept"}));
  EXPECT_EQ(Physics::System().colliders().size(), 3u);

  scene.Destroy(hidden);  // the component alone
  scene.Step(1.0 / 60);
  EXPECT_EQ(Physics::System().colliders().size(), 2u);
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f)),
            (std::vector<std::string>{"disabled", "kept"}));
}

TEST(PhysicsQueryTest, ColliderOfAnObjectBuiltHiddenJoinsWhenShown) {
  Scene scene;
  GameObject* holder = scene.CreateGameObject("holder");
  holder->SetActive(false);
  BoxCollider* box = AddBox(scene, "box", {0, 0, 3}, glm::vec3(1), 0, &holder->transform());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
  holder->SetActive(true);
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, box);
}

// Destroying colliders in any pattern, fewer or more than half at a time, leaves the survivors
// found in the order they joined, and a collider made afterwards joins at the end.
TEST(PhysicsQueryTest, SurvivorsKeepTheirJoiningOrderAfterDestructions) {
  Scene scene;
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 12; ++i)
    boxes.push_back(AddBox(scene, "b" + std::to_string(i), {0, 0, 2.0f * i}, {1, 1, 1}));
  scene.Step(1.0 / 60);
  for (int i : {1, 4, 5}) scene.Destroy(boxes[static_cast<std::size_t>(i)]->gameObject());
  scene.Step(1.0 / 60);
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, -1}, {0, 0, 1}, 100.0f)),
            (std::vector<std::string>{"b0", "b2", "b3", "b6", "b7", "b8", "b9", "b10", "b11"}));
  for (int i : {0, 2, 3, 6, 8, 11}) scene.Destroy(boxes[static_cast<std::size_t>(i)]->gameObject());
  AddBox(scene, "late", {0, 0, -0.5f + 30.0f}, {1, 1, 1});
  scene.Step(1.0 / 60);
  EXPECT_EQ(Names(Physics::System().colliders()),
            (std::vector<std::string>{"b7", "b9", "b10", "late"}));
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 25}, {0.5f, 0.5f, 4.6f})),
            (std::vector<std::string>{"b10", "late"}));
}
