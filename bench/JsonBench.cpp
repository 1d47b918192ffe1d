// The cost of reading the bundled content: the JSON of every level file alone, every level file
// read into its record, every level written again, and the content the game loads at start-up
// (palette, tuning and string tables read from their files and parsed; the level files are kept
// as text and read when a level needs them). The level texts are read once, outside the loop.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"

namespace {

const std::vector<game::TextAsset>& BundledLevelFiles() {
  static const std::vector<game::TextAsset> files =
      game::GameContent::ReadLevelFolder(game::GameContent::DefaultAssetsDir() + "/levels");
  return files;
}

std::size_t TotalBytes(const std::vector<game::TextAsset>& files) {
  std::size_t bytes = 0;
  for (const game::TextAsset& file : files) bytes += file.text.size();
  return bytes;
}

void BM_ParseBundledLevelJson(benchmark::State& state) {
  const auto& files = BundledLevelFiles();
  for (auto _ : state) {
    for (const game::TextAsset& file : files) {
      engine::Json json = engine::ParseJsonText(file.text);
      benchmark::DoNotOptimize(json);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(files)));
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ParseBundledLevelJson)->Unit(benchmark::kMillisecond);

void BM_ReadBundledLevelFiles(benchmark::State& state) {
  const auto& files = BundledLevelFiles();
  for (auto _ : state) {
    for (const game::TextAsset& file : files) {
      game::ProcessedLevelData level = game::ReadProcessedLevelData(file);
      benchmark::DoNotOptimize(level);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(files)));
}
BENCHMARK(BM_ReadBundledLevelFiles)->Unit(benchmark::kMillisecond);

void BM_WriteBundledLevelFiles(benchmark::State& state) {
  std::vector<game::ProcessedLevelData> levels;
  for (const game::TextAsset& file : BundledLevelFiles())
    levels.push_back(game::ReadProcessedLevelData(file));
  for (auto _ : state) {
    for (const game::ProcessedLevelData& level : levels) {
      std::string text = game::WriteProcessedLevelData(level);
      benchmark::DoNotOptimize(text);
    }
  }
}
BENCHMARK(BM_WriteBundledLevelFiles)->Unit(benchmark::kMillisecond);

void BM_LoadBundledContent(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  const auto& files = BundledLevelFiles();
  const std::string listFile = game::GameContent::DefaultAssetsDir() + "/levels/level_list.json";
  const game::TextAsset list{"levels/level_list.json", game::ReadTextFile(listFile).value_or("")};
  for (auto _ : state) {
    auto content = game::GameContent::FromTexts(files, list);
    benchmark::DoNotOptimize(content);
  }
}
BENCHMARK(BM_LoadBundledContent)->Unit(benchmark::kMillisecond);

}  // namespace
