// The interface pass's own CPU work per frame: walking the scene's canvases and building the draw
// list, on bundled level 12 with the settings panel open (the fullest interface the game shows).
// No GL: the submission is one buffer upload and one draw call per clip rectangle.

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/draw/UiDrawListBuilder.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/look/GamePictures.h"
#include "game/progress/UserProfileConstant.h"
#include "game/scene/GameContent.h"
#include "game/ui/UIManager.h"
#include "platform/headless/HeadlessGame.h"

namespace {

void BM_UiDrawListOfLevel12WithSettingsOpen(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  std::string error;
  auto atlas = engine::draw::GlyphAtlas::Load(TF_GLYPH_ATLAS_PATH, error);
  if (!atlas) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::MemoryKeyValueStore store;
  const engine::Json progress = {
      {"_currentLevel", 12},           {"_currentLevelWithoutHardCount", 12},
      {"_tutorialProgress", 100},      {"_levelProgressList", engine::Json::array()},
      {"_mysteryPlateUnlocked", true}, {"_mysteryTrayUnlocked", true},
      {"_twinPlateUnlocked", true}};
  store.SetString(game::UserProfileConstant::KeyUserProgress, progress.dump());
  platform::HeadlessOptions options;
  options.store = &store;
  platform::HeadlessGame game(game::GameContent::Load(game::GameContentPaths::Bundled()), options);
  game.Start();
  game.runner().Advance(0.5);
  game::UIManager::instance->settingsPanel->SetActive(true);
  game.runner().Advance(0.5);
  engine::draw::UiDrawListBuilder builder(&*atlas, &game::look::GamePictures());
  engine::draw::UiDrawList list;
  for (auto _ : state) {
    builder.Build(game.scene(), {1080.0f, 1920.0f}, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["quads"] = static_cast<double>(list.quadCount());
  state.counters["drawCalls"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_UiDrawListOfLevel12WithSettingsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
