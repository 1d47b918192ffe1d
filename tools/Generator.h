#pragma once
// Makes levels that are sound, winnable with the docks of their level number and that need those
// docks. A board is laid out from layers of trays; an emptying order is planned on the bare board
// (what a player can reach as trays vanish and mystery pieces open); the order is coloured so that
// it serves the targets with some stacks played before their target comes, which makes them wait
// in docks; then the level is proven on the model (solved with docks, and proven not winnable
// without them), rated by the plausible players, and replayed on the real game. Attempts that
// miss the wanted difficulty are drawn again from the next seed; the closest one is kept.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/content/ProcessedLevelData.h"
#include "tools/LevelJob.h"

namespace tools {

// One layer of trays: a grid of cols x rows trays 2 units apart, centred on the board, moved by
// (dx, dz) units; layer k stands at height 0.75 k.
struct LayerSpec {
  int cols = 1;
  int rows = 1;
  float dx = 0.0f;
  float dz = 0.0f;
};

struct GenerateSpec {
  std::string name = "1";
  int levelNumber = 1;  // fixes the docks (3 below level 4, 4 up to 8, 5 from 9)
  std::vector<LayerSpec> layers{{1, 1}};
  int colors = 3;
  int stackSize = 3;
  int matchQuantity = 2;
  int mysteryStacks = 0;
  int mysteryTrays = 0;
  int twins = 0;  // twin pairs
  // How the planned order is coloured: `early` target slots swapped by up to `window` stacks.
  // Few short swaps serve the targets nearly in the order the board empties, which a player can
  // usually win without docks; the default colours it at random.
  int early = 1000;
  int window = 1000;
  std::uint64_t seed = 1;
  int minDifficulty = 0;
  int maxDifficulty = 100;
  int attempts = 200;
  bool needDocks = true;  // refuse boards that can be won without any plate waiting in a dock
  bool tutorial = false;  // the first target's colour stands in stack 1, where the hand points
  int playouts = 200;
};

struct GeneratedLevel {
  game::ProcessedLevelData level;
  std::string text;  // the baked file as written
  LevelProof proof;
  int attempt = 0;  // which attempt was kept (0 first)
};

// Nothing, with the reason in `why`, when no attempt gave a proven level.
std::optional<GeneratedLevel> GenerateLevel(const GenerateSpec& spec, std::string* why = nullptr);

// The tray positions of the layers, listed so that every covering tray follows the trays it
// covers closely enough for the gray re-check (bottom layer first, covering trays interleaved).
std::vector<game::TrayData> LayOutTrays(const std::vector<LayerSpec>& layers);

}  // namespace tools
