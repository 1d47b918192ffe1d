// The render lists a front-end draws from: what is shown is listed, in the order it was shown,
// and hiding, disabling or destroying takes it off, for every kind of render component.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

// Left undefined on purpose of the language rule that only specialisations can then be used: a
// render kind without one below fails to link. The returned reference is to the system's own list,
// so a test calls this again after a change or compares it on the spot.
template <class T>
const std::vector<T*>& ListOf(RenderSystem& system);
template <>
const std::vector<MeshRenderer*>& ListOf(RenderSystem& s) {
  return s.meshRenderers();
}
template <>
const std::vector<SpriteRenderer*>& ListOf(RenderSystem& s) {
  return s.sprites();
}
template <>
const std::vector<ParticleSystem*>& ListOf(RenderSystem& s) {
  return s.particleSystems();
}
template <>
const std::vector<TrailRenderer*>& ListOf(RenderSystem& s) {
  return s.trails();
}

// Holds no state; it exists so that the typed suite can run each test body once for every type in
// RenderKinds.
template <class T>
class RenderSystemTest : public testing::Test {};
using RenderKinds = testing::Types<MeshRenderer, SpriteRenderer, ParticleSystem, TrailRenderer>;
// Supplies readable suite names in place of numeric suffixes. The last return is the fallback, so
// a kind added to RenderKinds without a branch here would be reported as TrailRenderer.
class KindNames {
 public:
  template <class T>
  static std::string GetName(int) {
    if (std::is_same_v<T, MeshRenderer>) return "MeshRenderer";
    if (std::is_same_v<T, SpriteRenderer>) return "SpriteRenderer";
    if (std::is_same_v<T, ParticleSystem>) return "ParticleSystem";
    return "TrailRenderer";
  }
};
TYPED_TEST_SUITE(RenderSystemTest, RenderKinds, KindNames);

TYPED_TEST(RenderSystemTest, ListsWhatIsShownInTheOrderItWasShown) {
  Scene scene;
  // Taken before any component exists; the same reference then reflects every later showing and
  // hiding in the scene.
  auto& system = scene.GetSystem<RenderSystem>();
  GameObject* parent = scene.CreateGameObject("parent");
  auto* a = scene.CreateGameObject("a", &parent->transform())->template AddComponent<TypeParam>();
  auto* b = scene.CreateGameObject("b")->template AddComponent<TypeParam>();
  EXPECT_EQ(ListOf<TypeParam>(system), (std::vector<TypeParam*>{a, b}));

  parent->SetActive(false);  // hiding the parent hides the child's component
  EXPECT_EQ(ListOf<TypeParam>(system), (std::vector<TypeParam*>{b}));
  // Showing appends to the list and does not restore the old place, so a goes from first to last.
  parent->SetActive(true);  // shown again: now after b
  EXPECT_EQ(ListOf<TypeParam>(system), (std::vector<TypeParam*>{b, a}));

  // Only the component is switched off and its object stays active, which takes it off the list
  // just as hiding does.
  b->SetEnabled(false);
  EXPECT_EQ(ListOf<TypeParam>(system), (std::vector<TypeParam*>{a}));
}

TYPED_TEST(RenderSystemTest, ADestroyedComponentLeavesTheListAtTheEndOfTheFrame) {
  Scene scene;
  auto& system = scene.GetSystem<RenderSystem>();
  GameObject* shown = scene.CreateGameObject("shown");
  shown->template AddComponent<TypeParam>();
  GameObject* hidden = scene.CreateGameObject("hidden");
  // Deactivated before the component is added, so the component has no moment of being shown.
  hidden->SetActive(false);
  hidden->template AddComponent<TypeParam>();  // never shown, never listed
  EXPECT_EQ(ListOf<TypeParam>(system).size(), 1u);
  scene.Destroy(shown);
  // Destroying a component that was never listed must leave the list sound as well.
  scene.Destroy(hidden);
  // Destruction is carried out within this step, so the list is checked only after it.
  scene.Step(0.016);
  EXPECT_TRUE(ListOf<TypeParam>(system).empty());
}

TEST(ParticleSeedTest, EveryParticleOfASystemHasItsOwnNumberAcrossBursts) {
  Scene scene;
  auto* ps = scene.CreateGameObject("fx")->AddComponent<ParticleSystem>();
  // With no burst and no rate, the particles come from the two Emit calls alone.
  ps->burstCount = 0;
  ps->rateOverTime = 0.0f;
  ps->startLifetime = 10.0f;
  ps->Emit(4);
  ps->Emit(3);
  std::set<std::uint32_t> seeds;
  for (const Particle& p : ps->particles()) seeds.insert(p.seed);
  // The set drops duplicates, so 7 entries from 4 + 3 particles means no seed repeats. Together
  // with a lowest of 0 and a highest of 6, the seeds are exactly 0 to 6: the second call carries
  // on at 4.
  EXPECT_EQ(seeds.size(), 7u);
  EXPECT_EQ(*seeds.begin(), 0u);
  EXPECT_EQ(*seeds.rbegin(), 6u);
}

}  // namespace
