// One rendered frame of level 12 with plates in flight, and one of the largest bundled board
// (level file 99, tied for the most plates and trays, the most triangles), offscreen on
// the machine's GL (Mesa's software rasteriser here), at the desktop window's size. Its own
// program, so the peak resident memory it reports is that of one game and one renderer only.
//
// The frame is both passes, the 3D pass and the interface over it, as the front-ends draw it.
// Counters: drawCalls (drawCalls3d of the 3D pass alone) and triangles of the frame (goal at most
// 80,000 on the largest board); cpu_ms, our
// own work per frame (walking the scene, building instance data and draw lists; cpu3d_ms the 3D
// pass alone; goal under 2 ms); submit_ms, the time both passes spend inside their GL calls (the
// software driver rasterises on its own threads; the frame's wall time, finish included, is the
// benchmark's Time column); peak_rss_MB, the process's
// peak resident memory (goal at most 64 MB); game_rss_MB, the peak before any GL was set up,
// that is the game with level 12 built and played (the driver's own share is the difference:
// Mesa's software rasteriser maps LLVM and keeps its bins in this process).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/draw/FrameBuilder.h"
#include "engine/draw/GlyphAtlas.h"
#include "engine/draw/UiDrawListBuilder.h"
#include "game/content/LevelFiles.h"
#include "game/look/GameLook.h"
#include "game/look/GamePictures.h"
#include "game/scene/GameContent.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/native/OffscreenContext.h"
#include "platform/gl/ui/UiRenderer.h"
#include "platform/headless/HeadlessGame.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Level file `file` (1-based) of the bundled set, three stacks played in a row: plates of
// several stacks in the air, trails, landing smoke. `taps` names them; empty, the first three
// stacks that take a tap.
std::unique_ptr<platform::HeadlessGame> LevelInFlight(std::size_t file, std::vector<int> taps) {
  engine::Log::SetStderrEnabled(false);
  auto bundled = game::GameContent::ReadLevelFolder(game::GameContentPaths::Bundled().levelsDir);
  std::vector<game::TextAsset> files{bundled.at(file - 1)};
  auto content =
      game::GameContent::FromTexts(std::move(files), {"level_list.json", game::LevelListFor(1)});
  platform::HeadlessOptions options;
  options.screenWidth = kWidth;
  options.screenHeight = kHeight;
  auto g = std::make_unique<platform::HeadlessGame>(std::move(content), options);
  g->Start();
  g->runner().Settle();
  if (taps.empty()) {
    for (int index = 0; index < 200 && taps.size() < 3; ++index) {
      if (!g->runner().TapStack(index)) continue;
      taps.push_back(index);
      g->runner().Advance(0.2);
    }
    return g;
  }
  for (int index : taps) {
    g->runner().TapStack(index);
    g->runner().Advance(0.2);
  }
  return g;
}

std::unique_ptr<platform::HeadlessGame> LevelTwelveInFlight() {
  return LevelInFlight(12, {40, 44, 60});
}
// One of the largest bundled boards (168 plates on 14 trays, as many as any level has), the one
// that draws the most triangles as it opens.
constexpr std::size_t kLargestLevelFile = 99;

// The CPU half of the 3D pass alone, timed by the benchmark itself: walking what the scene shows
// and building the frame's instance data, with no GL context at all.
void BM_BuildFrameLevel12InFlight(benchmark::State& state) {
  auto g = LevelTwelveInFlight();
  engine::draw::FrameBuilder builder(game::look::GameLook());
  engine::draw::FrameData frame;
  for (auto _ : state) {
    builder.Build(g->scene(), kWidth, kHeight, &frame);
    benchmark::DoNotOptimize(frame.meshes.data());
  }
  std::size_t instances = 0;
  for (const auto& list : frame.meshes) instances += list.size();
  state.counters["instances"] = static_cast<double>(instances);
}
// Registered first: it makes no GL context, so the render benchmark's game-only peak stays so.
BENCHMARK(BM_BuildFrameLevel12InFlight)->Unit(benchmark::kMicrosecond);

void RenderInFlight(benchmark::State& state, platform::HeadlessGame* g) {
  // The first run is the one whose peak has seen no GL yet.
  static const double gameOnly = PeakResidentMegabytes();
  platform::gl::OffscreenContext context;
  std::string error;
  if (!context.Init(kWidth, kHeight, 4, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::gl::Renderer renderer;
  if (!renderer.Init(game::look::GameLook(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::gl::UiRenderer ui;
  if (!ui.Init(platform::gl::UiRenderer::DefaultAtlasPath(), game::look::GamePictures(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.SetTimed(true);
  ui.SetTimed(true);
  double cpu = 0.0, cpu3d = 0.0, submit = 0.0;
  platform::gl::FrameStats frame;
  for (auto _ : state) {
    context.Bind();
    renderer.Draw(g->scene(), kWidth, kHeight);
    frame = renderer.stats();
    ui.Draw(g->scene(), kWidth, kHeight, frame);
    glFinish();  // the frame's rasterising belongs to this iteration, not the next
    cpu += frame.cpuMilliseconds;
    cpu3d += renderer.stats().cpuMilliseconds;
    submit += frame.submitMilliseconds;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["drawCalls"] = frame.drawCalls;
  state.counters["drawCalls3d"] = renderer.stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(frame.triangles);
  state.counters["cpu_ms"] = cpu / n;
  state.counters["cpu3d_ms"] = cpu3d / n;
  state.counters["submit_ms"] = submit / n;
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
  state.counters["game_rss_MB"] = gameOnly;
  state.counters["samples"] = context.samples();
}
void BM_RenderLevel12InFlight(benchmark::State& state) {
  auto g = LevelTwelveInFlight();
  RenderInFlight(state, g.get());
}
BENCHMARK(BM_RenderLevel12InFlight)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderLargestLevelInFlight(benchmark::State& state) {
  auto g = LevelInFlight(kLargestLevelFile, {});
  RenderInFlight(state, g.get());
}
BENCHMARK(BM_RenderLargestLevelInFlight)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Registered last: it builds a larger game than the render benchmarks measure the peak of.
// The CPU side of the frames the page draws while plates fly, with no GL: the scene's step and
// both passes' lists (instances, shadows, billboards, trails; the interface's quads), at 60
// frames a second through the first eight winning taps of the largest bundled level (by plates),
// a tap every 40 frames. An iteration is one frame; the game is built again, untimed, when the
// taps run out. Counter frame_max_us: the dearest frame seen, the one a phone would drop.
void BM_FlightFramesLargestLevel(benchmark::State& state) {
  constexpr int kLevel = 108;
  constexpr int kTaps = 8;
  constexpr int kFramesPerTap = 40;
  engine::Log::SetStderrEnabled(false);
  std::ifstream script(game::GameContent::DefaultAssetsDir() + "/levels/solutions/" +
                       std::to_string(kLevel) + ".sim");
  std::vector<int> taps;
  for (std::string line; std::getline(script, line) && taps.size() < kTaps;) {
    if (line.rfind("hit ", 0) == 0) taps.push_back(std::stoi(line.substr(4)));
  }
  auto bundled = game::GameContent::ReadLevelFolder(game::GameContentPaths::Bundled().levelsDir);
  std::vector<game::TextAsset> files;
  for (const auto& file : bundled) {
    if (file.name.size() >= 9 && file.name.compare(file.name.size() - 9, 9, "/108.json") == 0)
      files.push_back(file);
  }
  if (files.empty() || taps.size() < kTaps) {
    state.SkipWithError("level 108 or its solution is not bundled");
    return;
  }
  std::string error;
  auto atlas = engine::draw::GlyphAtlas::Load(platform::gl::UiRenderer::DefaultAtlasPath(), error);
  if (!atlas) {
    state.SkipWithError(error.c_str());
    return;
  }
  const engine::draw::PictureTable pictures = game::look::GamePictures();
  engine::draw::FrameBuilder builder(game::look::GameLook());
  engine::draw::UiDrawListBuilder ui(&*atlas, &pictures);
  engine::draw::FrameData frame;
  engine::draw::UiDrawList list;
  std::unique_ptr<platform::HeadlessGame> g;
  int frameOfTap = 0;
  std::size_t tap = taps.size();
  double slowest = 0.0;
  for (auto _ : state) {
    if (frameOfTap == 0) {
      state.PauseTiming();
      if (tap == taps.size()) {
        auto content =
            game::GameContent::FromTexts(files, {"level_list.json", game::LevelListFor(1)});
        platform::HeadlessOptions options;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        g = std::make_unique<platform::HeadlessGame>(std::move(content), options);
        g->Start();
        g->runner().Settle();
        tap = 0;
      }
      g->runner().HitStack(taps[tap++]);
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    g->Frame();
    builder.Build(g->scene(), kWidth, kHeight, &frame);
    ui.Build(g->scene(), glm::vec2(kWidth, kHeight), list);
    benchmark::DoNotOptimize(list.vertices.data());
    slowest = std::max(
        slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                     .count());
    frameOfTap = (frameOfTap + 1) % kFramesPerTap;
  }
  state.counters["frame_max_us"] = slowest;
}
BENCHMARK(BM_FlightFramesLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
