// One rendered frame of the largest bundled board (level 12) with plates in flight, offscreen on
// the machine's GL (Mesa's software rasteriser here), at the desktop window's size. Its own
// program, so the peak resident memory it reports is that of one game and one renderer only.
//
// Counters: drawCalls and triangles of the frame; cpu_ms, our own work per frame (walking the
// scene, building instance data; goal under 2 ms); submit_ms, the time inside the GL calls and
// the finish, which on a software driver is the rasterising itself; peak_rss_MB, the process's
// peak resident memory (goal at most 64 MB); game_rss_MB, the peak before any GL was set up,
// that is the game with level 12 built and played (the driver's own share is the difference:
// Mesa's software rasteriser maps LLVM and keeps its bins in this process).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/native/OffscreenContext.h"
#include "platform/headless/HeadlessGame.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::unique_ptr<platform::HeadlessGame> LevelTwelveInFlight() {
  engine::Log::SetStderrEnabled(false);
  auto bundled = game::GameContent::ReadLevelFolder(game::GameContentPaths::Bundled().levelsDir);
  std::vector<game::TextAsset> files{bundled.at(11)};
  auto content =
      game::GameContent::FromTexts(std::move(files), {"level_list.json", game::LevelListFor(1)});
  platform::HeadlessOptions options;
  options.screenWidth = kWidth;
  options.screenHeight = kHeight;
  auto g = std::make_unique<platform::HeadlessGame>(std::move(content), options);
  g->Start();
  g->Settle();
  // Three stacks played in a row: plates of several stacks in the air, trails, landing smoke.
  for (int index : {40, 44, 60}) {
    g->Tap(index);
    g->Advance(0.2);
  }
  return g;
}

void BM_RenderLevel12InFlight(benchmark::State& state) {
  auto g = LevelTwelveInFlight();
  // The first run is the one whose peak has seen no GL yet.
  static const double gameOnly = PeakResidentMegabytes();
  platform::gl::OffscreenContext context;
  std::string error;
  if (!context.Init(kWidth, kHeight, 4, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::gl::Renderer renderer;
  if (!renderer.Init(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double cpu = 0.0, submit = 0.0;
  for (auto _ : state) {
    context.Bind();
    renderer.Draw(g->scene(), kWidth, kHeight);
    glFinish();  // the frame's rasterising belongs to this iteration, not the next
    cpu += renderer.stats().cpuMilliseconds;
    submit += renderer.stats().submitMilliseconds;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["cpu_ms"] = cpu / n;
  state.counters["submit_ms"] = submit / n;
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
  state.counters["game_rss_MB"] = gameOnly;
  state.counters["samples"] = context.samples();
}
BENCHMARK(BM_RenderLevel12InFlight)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
