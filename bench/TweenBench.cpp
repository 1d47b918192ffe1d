// Cost of the Tweens phase: one scene step with many objects, a given number of them moving.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

// range(0): objects in the scene; range(1): how many of them have a running move tween.
void BM_TweenSceneStep(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int moving = static_cast<int>(state.range(1));
  engine::Scene scene;
  for (int i = 0; i < objects; ++i) {
    engine::GameObject* o = scene.CreateGameObject("plate");
    if (i < moving) {
      // Long enough never to finish while measured; the jump exercises the heaviest value path.
      engine::Tweens::Jump(&o->transform(), glm::vec3(i, 0, 1), 1.0f, 1e9)
          .SetEase(engine::Ease::OutCubic);
    }
  }
  scene.Step(1.0 / 60.0);  // first step: starts every tween
  for (auto _ : state) {
    scene.Step(1.0 / 60.0);
  }
  if (engine::Tweens::RunningCount() != static_cast<std::size_t>(moving)) {
    state.SkipWithError("tweens finished while measured");
  }
  state.SetItemsProcessed(state.iterations() * moving);
}
BENCHMARK(BM_TweenSceneStep)
    ->Args({10000, 10000})
    ->Args({10000, 100})
    ->Unit(benchmark::kMicrosecond);

// The manager's phase alone, for 10,000 running local moves.
void BM_TweenPhase(benchmark::State& state) {
  engine::Scene scene;
  for (int i = 0; i < 10000; ++i) {
    engine::GameObject* o = scene.CreateGameObject("plate");
    engine::Tweens::LocalMove(&o->transform(), glm::vec3(i, 1, 1), 1e9);
  }
  auto& manager = scene.GetSystem<engine::TweenManager>();
  scene.Step(1.0 / 60.0);
  for (auto _ : state) {
    scene.clock().deltaTime = 1.0 / 60.0;
    ++scene.clock().frameCount;
    manager.Tick(engine::FramePhase::Tweens);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TweenPhase)->Unit(benchmark::kMicrosecond);

}  // namespace
