/*
 * Turns a seed into a played game and its result. One generator picks the level and then writes
 * the script, so the order of draws is part of what a seed means. The level travels as text and
 * PlayScript parses it again, whether it came from a file or was generated. The report needs only
 * the finished result, not the simulator that produced it.
 */
#include "tests/soak/SoakGame.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "platform/headless/Simulator.h"
#include "platform/script/Script.h"
#include "tests/soak/PlayInvariants.h"
#include "tests/soak/RandomBoard.h"
#include "tests/soak/RandomPlayer.h"

namespace soak {
namespace {

// The same file three times over: next and skip then build the same layout again, so every stack
// index of the script stays valid, and the level choice never runs out of files.
constexpr int kCopies = 3;

const std::vector<game::TextAsset>& BundledLevels() {
  // Read on the first call and kept for the whole process, so a long run of games does not read
  // the folder again.
  static const std::vector<game::TextAsset> levels =
      game::GameContent::ReadLevelFolder(game::GameContentPaths::Bundled().levelsDir);
  return levels;
}

const game::AllColors& BundledPalette() {
  static const game::AllColors palette = [] {
    const std::string path = game::GameContentPaths::Bundled().paletteFile;
    return game::AllColors::Load({path, game::ReadTextFile(path).value_or("")});
  }();
  return palette;
}

}  // namespace

SoakGameResult PlaySoakGame(std::uint64_t seed) {
  SoakRandom random(seed);
  SoakGameResult result;
  result.seed = seed;
  game::ProcessedLevelData level;
  // Two games in three on a bundled level, the third on a random board.
  if (random.Below(3) < 2) {
    // Below takes a remainder by this count, so the bundled folder must hold at least one level.
    const int file = random.Below(static_cast<int>(BundledLevels().size()));
    const game::TextAsset& asset = BundledLevels()[static_cast<std::size_t>(file)];
    result.levelName = "bundled " + asset.name;
    result.levelText = asset.text;
    level = game::ReadProcessedLevelData(asset);
  } else {
    level = RandomBoard(random, BundledPalette());
    result.levelName = "random board";
    result.levelText = game::WriteProcessedLevelData(level);
  }
  // allPlates has one entry per stack, so its size is the bound for the stack indices in the
  // script.
  result.script = RandomScript(random, static_cast<int>(level.allPlates.size()));
  PlayScript(result);
  return result;
}

void PlayScript(SoakGameResult& result) {
  std::vector<game::TextAsset> files;
  for (int i = 1; i <= kCopies; ++i)
    files.push_back({std::to_string(i) + ".json", result.levelText});
  // Must be read before the files are moved into the content below.
  const game::ProcessedLevelData level = game::ReadProcessedLevelData(files[0]);
  auto content = game::GameContent::FromTexts(std::move(files),
                                              {"level_list.json", game::LevelListFor(kCopies)});

  // Declared before the simulator, so it outlives the callbacks that refer to it.
  PlayInvariants invariants(level);
  platform::SimulatorOptions options;
  options.seed = result.seed;
  // The frame callback is made before the simulator exists and reaches it through this pointer. It
  // is null until construction ends, so a frame before that is skipped, and it must be set before
  // Run or no frame would be checked.
  platform::Simulator* running = nullptr;
  options.afterFrame = [&] {
    if (running && running->hasGame()) invariants.AfterFrame(running->game());
  };
  platform::Simulator simulator(
      std::move(content), options,
      [&](const platform::Simulator::Record& r) { invariants.OnRecord(r); });
  running = &simulator;
  simulator.Run(platform::ParseScript(result.script, "soak.sim"));
  result.frames = invariants.frames();
  result.violations = invariants.violations();
}

std::string ReproductionReport(const SoakGameResult& result, const std::string& folder) {
  std::ostringstream text;
  text << "seed " << result.seed << " (" << result.levelName << "):\n";
  for (const std::string& v : result.violations) text << "  violation: " << v << "\n";
  if (!folder.empty()) {
    namespace fs = std::filesystem;
    // Output streams do not create folders, so this has to come before the writes.
    fs::create_directories(fs::path(folder) / "levels");
    for (int i = 1; i <= kCopies; ++i)
      std::ofstream(fs::path(folder) / "levels" / (std::to_string(i) + ".json"))
          << result.levelText;
    std::ofstream(fs::path(folder) / "level_list.json") << game::LevelListFor(kCopies);
    std::ofstream(fs::path(folder) / "script.sim") << result.script;
    text << "  replay: trayfall-sim --seed " << result.seed << " --levels " << folder
         << "/levels --level-list " << folder << "/level_list.json --script " << folder
         << "/script.sim --json\n";
  }
  // Printed even without a folder, so a test's failure message carries the script.
  text << "  script:\n";
  std::istringstream lines(result.script);
  for (std::string line; std::getline(lines, line);) text << "    " << line << "\n";
  return text.str();
}

}  // namespace soak
