#pragma once
// Seeded players that measure how hard a level feels. Each plays a level many times from fixed
// seeds, so its win rate is the same on every run.
//
//   - The greedy player taps, among the stacks it can touch that would take a tap, one of the
//     current target's colour, else of the next target's, else of a colour already waiting in a
//     dock, else any; it picks at random among the best and never takes a tap that loses on the
//     spot while another does not. It plays on the model (LevelModel.h), which the replay holds
//     to the game.
//   - The careful player looks two taps ahead on the model: it takes the first tap of the best
//     pair (a win, else the most served, else the fewest plates parked, else the most stacks left
//     to touch), at random among equals, and never a tap after which every second tap loses.
//   - The pace player plays the real game, headless: every 0.4 s of game time it taps, through
//     the real touch and picking, the stack the greedy player would like best as the board
//     stands, without waiting for flights, target changes or re-checks to settle.

#include <cstdint>
#include <string>

#include "game/solver/LevelModel.h"

namespace tools {

// The tools play on the game's model of the rules and its solver.
using namespace game::solver;

struct WinRate {
  int plays = 0;
  int wins = 0;
  double served = 0.0;  // targets served, summed over the plays, in shares of the level's targets

  // Wins in percent of the plays, rounded.
  int percent() const;
  // Targets left unserved, in percent of the level's targets, rounded (0 when every play wins).
  int unservedPercent() const;
};

// Plays counts of each player that make the bundled levels' table.
inline constexpr int kGreedyPlays = 200;
inline constexpr int kCarefulPlays = 50;
inline constexpr int kPacePlays = 10;
inline constexpr double kPaceInterval = 0.4;  // seconds of game time between two taps

WinRate RateGreedy(const Model& model, int plays = kGreedyPlays, std::uint64_t seed = 1);
WinRate RateCareful(const Model& model, int plays = kCarefulPlays, std::uint64_t seed = 1);

// As RateCareful, but stops once the win rate is sure to end outside [lowest, highest]; then
// `cut` is set and `wins` is what it would be if every play left had gone its way (the rate
// nearest the range it could still reach). The same seeds give the same plays either way.
struct CutWinRate {
  WinRate rate;
  bool cut = false;
};
CutWinRate RateCarefulWithin(const Model& model, int lowest, int highest, int plays = kCarefulPlays,
                             std::uint64_t seed = 1);

// Plays `levelText` as level number `levelNumber` on the real game. Throws std::runtime_error when
// the game builds no level from it. Runs one game at a time, whichever thread asks.
WinRate RatePace(const std::string& levelText, int levelNumber, int plays = kPacePlays,
                 std::uint64_t seed = 1);

}  // namespace tools
