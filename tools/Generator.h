#pragma once
// Makes levels that are sound, winnable with the docks of their level number and that need those
// docks. A board is laid out from layers of trays; an emptying order is planned on the bare board
// (what a player can reach as trays vanish and mystery pieces open); the order is coloured so that
// it serves the targets with some stacks played before their target comes, which makes them wait
// in docks; then the level is proven on the model (solved with docks, and proven not winnable
// without them), rated by the seeded players (Players.h), and replayed on the real game. Attempts
// that miss the wanted ranges are drawn again from the next seed, and the closest one is then
// climbed: pairs of stacks swap their colours and plates while that brings the figures nearer.
// A level that still misses a range is not made; the error gives the figures reached.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/content/ProcessedLevelData.h"
#include "tools/LevelJob.h"
#include "tools/Players.h"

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
  // Plates per stack, each stack drawn between these (both 0: every stack has stackSize). The
  // plates of each target still add up to stackSize x matchQuantity.
  int minPlates = 0;
  int maxPlates = 0;
  // How the planned order is coloured: `early` target slots swapped by up to `window` stacks.
  // Few short swaps serve the targets nearly in the order the board empties, which a player can
  // usually win without docks; the default colours it at random.
  int early = 1000;
  int window = 1000;
  std::uint64_t seed = 1;
  int minDifficulty = 0;  // targets the greedy player leaves unserved, in percent
  int maxDifficulty = 100;
  int minGreedyWins = 0;  // the greedy player's win rate, in percent
  int maxGreedyWins = 100;
  int minCarefulWins = 0;  // the careful player's win rate, in percent
  int maxCarefulWins = 100;
  int docksNeeded = 0;  // refuse boards that can be won with fewer docks than this (0: any)
  int attempts = 200;
  int climb = 60;         // colour swaps tried on the closest attempt when none lands in the ranges
  bool needDocks = true;  // refuse boards that can be won without any plate waiting in a dock
  bool tutorial = false;  // the first target's colour stands in stack 1, where the hand points
  int playouts = 200;
};

struct GeneratedLevel {
  game::ProcessedLevelData level;
  std::string text;  // the baked file as written
  LevelProof proof;
  WinRate greedy;
  WinRate careful;
  int docksNeeded = 0;  // fewest docks it can be won with (the reserve dock counts)
  int attempt = 0;      // which attempt was kept (0 first)
  int climbed = 0;      // colour swaps kept on it
};

// Why a level was not made. `key` names the request's field at fault in the recipe's words
// ("twins", "layers", "difficulty", ...), empty for a failure of every attempt with no one
// field to blame; `reason` says why.
struct GenerateError {
  std::string key;
  std::string reason;
  bool refused = false;  // the request cannot be met by any attempt (checked before the first)
};

// Nothing, with the reason in `error`, when no attempt gave a proven level inside the ranges.
std::optional<GeneratedLevel> GenerateLevel(const GenerateSpec& spec, GenerateError* error);
std::optional<GeneratedLevel> GenerateLevel(const GenerateSpec& spec, std::string* why = nullptr);

// What in the request no attempt can meet; nothing when every field can be met.
std::optional<GenerateError> SpecProblem(const GenerateSpec& spec);

// The tray positions of the layers, listed so that every covering tray follows the trays it
// covers by at most the five trays the gray re-check reaches (bottom layer first, covering trays
// interleaved). Empty, with the reason in `why`, when no such listing exists: a tray over the
// corners where four trays meet needs all four within the five places before it, so a layer over
// the corners of a grid three trays or more in both directions cannot be listed.
std::vector<game::TrayData> LayOutTrays(const std::vector<LayerSpec>& layers,
                                        std::string* why = nullptr);

}  // namespace tools
