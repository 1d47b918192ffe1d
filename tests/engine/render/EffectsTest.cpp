/*
 * Checks particle emission and trail sampling by moving time forward in known amounts and counting
 * what exists afterwards. Particle tests fix the frame rate so that each advance is a known number
 * of frames. Trail points come either from direct Sample calls with explicit times or from the
 * scene's own steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
}  // namespace

TEST(ParticleSystemTest, RetintingChangesOnlyLaterParticles) {
  Scene scene;
  // Frames of 0.1 s at a rate of 10 per second give one particle a frame, so 0.5 s makes 5 and
  // another 0.3 s makes 8.
  Time::SetTargetFrameRate(10);
  auto* ps = scene.CreateGameObject("fx")->AddComponent<ParticleSystem>();  // plays on showing
  ps->rateOverTime = 10.0f;
  // Far longer than the 0.8 s simulated, so no particle expires and shifts the indices compared
  // below.
  ps->startLifetime = 5.0f;
  ps->loop = true;
  ps->startColor = kRed;
  ps->Play();
  scene.Advance(0.5);
  const int redCount = ps->particleCount();
  EXPECT_EQ(redCount, 5);
  ps->startColor = kGreen;
  scene.Advance(0.3);
  ASSERT_EQ(ps->particleCount(), 8);
  for (int i = 0; i < 8; ++i) {
    // Particles are stored in the order they were emitted, and each keeps the colour that was set
    // at its emission.
    EXPECT_EQ(ps->particles()[static_cast<std::size_t>(i)].color, i < redCount ? kRed : kGreen)
        << i;
  }
}

TEST(ParticleSystemTest, ShowingPlaysAndAOneShotEffectEnds) {
  Scene scene;
  Time::SetTargetFrameRate(10);
  GameObject* fx = scene.CreateGameObject("fx");
  // Hidden while it is configured, so that playing starts with these values and not the defaults.
  fx->SetActive(false);
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->burstCount = 3;
  ps->rateOverTime = 0.0f;
  ps->startLifetime = 0.5f;
  ps->duration = 0.2f;
  EXPECT_FALSE(ps->isPlaying());

  fx->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  // The burst is emitted by the showing itself, before any frame has run.
  EXPECT_EQ(ps->particleCount(), 3);
  // 0.4 s is past the 0.2 s duration but short of the 0.5 s lifetime, so emission has ended while
  // the burst lives on. The next 0.2 s brings its age to 0.6 s.
  scene.Advance(0.4);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // its particles still live
  scene.Advance(0.2);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  fx->SetActive(false);
  fx->SetActive(true);  // shown again: plays again
  // The count runs on over both plays: 3 + 3 = 6.
  EXPECT_EQ(ps->emittedCount(), 6);
  fx->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(TrailRendererTest, SamplesMovementAndForgetsOldPointsAndOnClear) {
  Scene scene;
  GameObject* plate = scene.CreateGameObject("plate");
  auto* trail = plate->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->Sample(0.0);
  trail->Sample(0.1);  // has not moved: no new point
  EXPECT_EQ(trail->points().size(), 1u);
  plate->transform().SetPosition({1, 0, 0});
  trail->Sample(0.2);
  ASSERT_EQ(trail->points().size(), 2u);
  EXPECT_EQ(trail->points().back().position, glm::vec3(1, 0, 0));
  plate->transform().SetPosition({2, 0, 0});
  trail->Sample(0.6);  // the first point is older than 0.5 s
  // The point from 0.2 is 0.4 s old and stays. One point dropped and one added leave the size at
  // 2.
  EXPECT_EQ(trail->points().size(), 2u);
  EXPECT_EQ(trail->points().front().position, glm::vec3(1, 0, 0));
  trail->Clear();
  EXPECT_TRUE(trail->points().empty());
  trail->SetEnabled(false);
  // An empty trail would take its first point without any movement, so an empty list here shows
  // that a disabled one ignores the call.
  trail->Sample(0.7);
  EXPECT_TRUE(trail->points().empty());
}

// The scene's own frames grow a trail, with nothing drawing it: a headless run holds the streak
// a window would show. A hidden trail is left alone.
TEST(TrailRendererTest, TheScenesFramesSampleShownTrailsAtTheirGameTime) {
  Scene scene;
  GameObject* plate = scene.CreateGameObject("plate");
  auto* trail = plate->AddComponent<TrailRenderer>();
  // Longer than the 0.3 s simulated, so no point ages out and the count equals the number of
  // frames.
  trail->time = 10.0f;
  GameObject* hidden = scene.CreateGameObject("hidden");
  auto* hiddenTrail = hidden->AddComponent<TrailRenderer>();
  hiddenTrail->SetEnabled(false);
  for (int frame = 1; frame <= 3; ++frame) {
    plate->transform().SetPosition({static_cast<float>(frame), 0, 0});
    hidden->transform().SetPosition({static_cast<float>(frame), 0, 0});
    scene.Step(0.1);
  }
  ASSERT_EQ(trail->points().size(), 3u);
  EXPECT_EQ(trail->points().back().position, glm::vec3(3, 0, 0));
  EXPECT_NEAR(trail->points().back().time, scene.clock().time, 1e-9);
  EXPECT_TRUE(hiddenTrail->points().empty());
}
