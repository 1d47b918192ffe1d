/*
 * Checks how a Scene runs its objects: which hooks are called and in what order, when destruction
 * takes hold, how the clock advances and how transforms combine through their parents. Probe
 * writes each hook as "tag:hook" to the list gCalls points at, and the SceneTest fixture points it
 * at a fresh list for each test. Tests move time with Step for one frame or Advance for a span,
 * then compare the whole list, so an extra call fails as surely as a missing one. Some clear the
 * list midway so that only later hooks count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/schedule/Scheduler.h"

using namespace engine;

namespace {

// Set only between SetUp and TearDown. The scenes are locals of the test bodies, so hooks run by
// their destruction still find a live list.
std::vector<std::string>* gCalls = nullptr;

class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  void Record(const char* hook) {
    if (gCalls) gCalls->push_back(tag_ + ":" + hook);
  }
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  bool wantsUpdate() const override { return true; }

 private:
  std::string tag_;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(SceneTest, HooksRunInLifecycleOrder) {
  Scene scene;
  GameObject* a = scene.CreateGameObject("a");
  a->AddComponent<Probe>("a");
  // Awake and OnEnable run inside AddComponent on a shown object, before any frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  scene.Step(1.0 / 60);
  scene.Step(1.0 / 60);
  // Start waits for the first frame, runs before that frame's Update and is not repeated in the
  // second.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
  calls.clear();
  a->SetActive(false);
  scene.Step(1.0 / 60);
  a->SetActive(true);
  // Destruction is only requested here. The object is alive until the end of the next step, which
  // is why one more Update comes before OnDisable and OnDestroy.
  Destroy(a);
  EXPECT_TRUE(a->IsAlive());
  scene.Step(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:Update", "a:OnDisable",
                                             "a:OnDestroy"}));
}

TEST_F(SceneTest, TemplateWakesAfterWholeHierarchyIsBuilt) {
  Scene scene;
  GameObject* parent = scene.CreateGameObject("parent");
  parent->transform().SetLocalPosition({1, 0, 0});
  ObjectTemplate templ = [](Scene& s, Transform* p) {
    GameObject* root = s.CreateGameObject("root", p);
    root->AddComponent<Probe>("root");
    EXPECT_TRUE(gCalls->empty());  // nothing wakes while the template builds
    GameObject* child = s.CreateGameObject("child", &root->transform());
    child->AddComponent<Probe>("child");
    // Set after both probes were added; since hooks wait for the template to return, they would
    // already see this position.
    root->transform().SetLocalPosition({0, 2, 0});
    return root;
  };
  GameObject* built = scene.Instantiate(templ, &parent->transform());
  // The parent's hooks both run before the child's, not every Awake first and then every OnEnable.
  EXPECT_EQ(calls, (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake",
                                             "child:OnEnable"}));
  // The parent's (1, 0, 0) plus the root's local (0, 2, 0).
  EXPECT_EQ(built->transform().position(), glm::vec3(1, 2, 0));
  EXPECT_EQ(built->FindChild("child")->gameObject()->name, "child");
}

// On a hidden object even Awake is held back, and frames that pass meanwhile add nothing. Once it
// is shown, the whole sequence is complete by the end of the next frame.
TEST_F(SceneTest, HiddenObjectWakesWhenFirstShown) {
  Scene scene;
  GameObject* o = scene.CreateGameObject("o");
  o->SetActive(false);
  o->AddComponent<Probe>("o");
  scene.Step(1.0 / 60);
  EXPECT_TRUE(calls.empty());
  o->SetActive(true);
  scene.Step(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"o:Awake", "o:OnEnable", "o:Start", "o:Update"}));
}

TEST_F(SceneTest, DestructionTakesEffectAtEndOfFrameWithChildren) {
  Scene scene;
  GameObject* parent = scene.CreateGameObject("parent");
  GameObject* child = scene.CreateGameObject("child", &parent->transform());
  Probe* probe = child->AddComponent<Probe>("child");
  Ref<Probe> ref(probe);
  Ref<GameObject> childRef(child);
  Ref<Transform> transformRef(&child->transform());
  // Only the parent is destroyed; the refs point at the child, its probe and its transform, so
  // they show that the children go too.
  scene.Destroy(parent);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(child->isDestroying());
  scene.Step(1.0 / 60);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(ref.get(), nullptr);
  // A ref whose object has died reads as null but is not unset, which tells it apart from one that
  // never pointed at anything.
  EXPECT_FALSE(ref.IsUnset());
  EXPECT_EQ(scene.objects().size(), 0u);
}

TEST_F(SceneTest, SetParentKeepsWorldTransformOrLocalValues) {
  Scene scene;
  GameObject* p = scene.CreateGameObject("p");
  p->transform().SetLocalPosition({10, 0, 0});
  p->transform().SetLocalScale({2, 2, 2});
  p->transform().SetLocalEulerAngles({0, 90, 0});
  GameObject* o = scene.CreateGameObject("o");
  o->transform().SetLocalPosition({1, 1, 1});
  // true keeps the world place: the local values must be worked back through the parent's move,
  // turn and scale. The local scale becomes 0.5, so that 0.5 * 2 leaves a world scale of 1.
  o->transform().SetParent(&p->transform(), true);
  glm::vec3 w = o->transform().position();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 1, 1e-5);
  EXPECT_NEAR(w.z, 1, 1e-5);
  EXPECT_NEAR(o->transform().lossyScale().x, 1, 1e-5);
  o->transform().SetParent(nullptr, false);
  GameObject* q = scene.CreateGameObject("q");
  q->transform().SetLocalPosition({1, 1, 1});
  // false keeps the local numbers, so the object jumps in the world. Scaled, (1, 1, 1) is (2, 2,
  // 2); a turn of 90 about y makes it (2, 2, -2); adding (10, 0, 0) gives (12, 2, -2).
  q->transform().SetParent(&p->transform(), false);
  EXPECT_EQ(q->transform().localPosition(), glm::vec3(1, 1, 1));
  glm::vec3 qw = q->transform().position();  // rotated 90 about y, scaled 2, moved 10
  EXPECT_NEAR(qw.x, 12, 1e-4);
  EXPECT_NEAR(qw.y, 2, 1e-4);
  EXPECT_NEAR(qw.z, -2, 1e-4);
}

TEST_F(SceneTest, ClockScalesGameTimeOnly) {
  Scene scene;
  scene.clock().timeScale = 0.5;
  scene.Advance(1.0);
  EXPECT_NEAR(scene.clock().time, 0.5, 1e-9);
  EXPECT_NEAR(scene.clock().unscaledTime, 1.0, 1e-9);
  // Frames follow real seconds: one second makes 60 frames although game time moved only 0.5.
  EXPECT_EQ(scene.clock().frameCount, 60);
  Time::SetTargetFrameRate(30);
  scene.Advance(1.0);
  // The second second runs at 30 frames, so 60 + 30 = 90.
  EXPECT_EQ(scene.clock().frameCount, 90);
}

TEST_F(SceneTest, OnlyShownComponentsAreUpdatedOncePerFrameInCreationOrder) {
  Scene scene;
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b");
  a->AddComponent<Probe>("a");
  b->AddComponent<Probe>("b");
  scene.Step(1.0 / 60);
  calls.clear();
  // Hidden and shown again within one frame: still one update, and still after nothing else.
  a->SetActive(false);
  a->SetActive(true);
  b->SetActive(false);
  scene.Step(1.0 / 60);
  // The enable and disable hooks run inside SetActive, ahead of the frame. b is hidden when the
  // step comes and gets no Update.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "b:OnDisable", "a:Update"}));
  calls.clear();
  b->SetActive(true);
  scene.Step(1.0 / 60);
  // Coming back does not move b ahead of a or behind its place, and Start is not called a second
  // time.
  EXPECT_EQ(calls, (std::vector<std::string>{"b:OnEnable", "a:Update", "b:Update"}));
}

// The world place of a grandchild, asked for once, follows every later change above it or to it:
// a move, turn or scale of any transform on its line, a new parent, or none.
TEST_F(SceneTest, WorldPlaceFollowsEveryChangeOnTheLineAboveIt) {
  // Each case starts with top at the origin, mid at (0, 1, 0) under it and leaf at (1, 0, 1) under
  // mid, so leaf stands at (1, 1, 1). The lambdas capture nothing, which lets them convert to
  // plain function pointers.
  const struct {
    const char* change;
    void (*apply)(Transform& top, Transform& mid, Transform& leaf, Transform& other);
    glm::vec3 expected;
  } cases[] = {
      {"top moved",
       [](Transform& t, Transform&, Transform&, Transform&) {
         t.SetLocalPosition({5, 0, 0});
       },
       {6, 1, 1}},
      {"top set in the world",
       [](Transform& t, Transform&, Transform&, Transform&) {
         t.SetPosition({0, 3, 0});
       },
       {1, 4, 1}},
      {"middle scaled",
       [](Transform&, Transform& m, Transform&, Transform&) {
         // Only leaf's offset from mid is scaled: (2, 0, 2) plus mid's (0, 1, 0) is (2, 1, 2).
         m.SetLocalScale({2, 2, 2});
       },
       {2, 1, 2}},
      {"middle turned",
       [](Transform&, Transform& m, Transform&, Transform&) {
         // A turn of 90 about y takes the offset (1, 0, 1) to (1, 0, -1), and mid's height of 1 is
         // added.
         m.SetLocalEulerAngles({0, 90, 0});
       },
       {1, 1, -1}},
      {"leaf moved",
       [](Transform&, Transform&, Transform& l, Transform&) {
         l.SetLocalPosition({0, 0, 0});
       },
       {0, 1, 0}},
      {"middle moved under another",
       [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, false); },
       {1, 11, 1}},
      {"middle to the root, staying",
       [](Transform&, Transform& m, Transform&, Transform&) { m.SetParent(nullptr, true); },
       {1, 1, 1}},
      {"middle to the root, local",
       [](Transform& t, Transform& m, Transform&, Transform&) {
         t.SetLocalPosition({7, 0, 0});
         // Mid keeps its local (0, 1, 0), so top's move to 7 must drop out again and leaf is back
         // at (1, 1, 1).
         m.SetParent(nullptr, false);
       },
       {1, 1, 1}},
  };
  for (const auto& c : cases) {
    // A new scene per case, so that one change can't carry over into the next.
    Scene scene;
    Transform& top = scene.CreateGameObject("top")->transform();
    Transform& mid = scene.CreateGameObject("mid")->transform();
    Transform& leaf = scene.CreateGameObject("leaf")->transform();
    Transform& other = scene.CreateGameObject("other")->transform();
    other.SetLocalPosition({0, 10, 0});
    mid.SetParent(&top, false);
    mid.SetLocalPosition({0, 1, 0});
    leaf.SetParent(&mid, false);
    leaf.SetLocalPosition({1, 0, 1});
    // Asked for first, so anything kept from here on must follow what comes next.
    EXPECT_NEAR(glm::distance(leaf.position(), glm::vec3(1, 1, 1)), 0.0f, 1e-5f) << c.change;
    EXPECT_NEAR(glm::distance(mid.TransformPoint({0, 0, 0}), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    c.apply(top, mid, leaf, other);
    EXPECT_NEAR(glm::distance(leaf.position(), c.expected), 0.0f, 1e-4f)
        << c.change << ": at " << leaf.position().x << ", " << leaf.position().y << ", "
        << leaf.position().z;
    // Column 3 of a glm matrix holds the translation. It must agree with position(), so both ways
    // of reading the world place are checked after the change.
    const glm::vec3 fromMatrix(leaf.localToWorldMatrix()[3]);
    EXPECT_NEAR(glm::distance(fromMatrix, c.expected), 0.0f, 1e-4f) << c.change;
  }
}
