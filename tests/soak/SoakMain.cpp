// trayfall-soak: plays many seeded random games (see SoakGame.h) and reports every violation of
// the invariants of play with what reproduces it.
//
//   trayfall-soak [--games N] [--first-seed S] [--repro-dir DIR]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "tests/soak/SoakGame.h"

namespace {

struct Options {
  long games = 10000;
  std::uint64_t firstSeed = 1;
  std::string reproDir = "build/soak-repro";
};

// Arguments are read in pairs, a flag and its value, so a flag standing last fails whatever it is.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    // stol and stoull throw on text that has no number and on values out of range; both end in the
    // usage message.
    try {
      if (arg == "--games") {
        options.games = std::stol(value);
      } else if (arg == "--first-seed") {
        options.firstSeed = std::stoull(value);
      } else if (arg == "--repro-dir") {
        options.reproDir = value;
      } else {
        return false;
      }
    } catch (const std::exception&) {
      return false;
    }
  }
  // Zero or negative counts are refused, so main plays at least one game.
  return options.games > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::cerr << "usage: trayfall-soak [--games N] [--first-seed S] [--repro-dir DIR]\n";
    return 2;
  }
  engine::Log::SetStderrEnabled(false);  // the invariants see every line through the simulator
  const auto start = std::chrono::steady_clock::now();
  long frames = 0, violations = 0, failedGames = 0;
  for (long n = 0; n < options.games; ++n) {
    // Seeds run on from the first: with --first-seed 501 the fourth game has seed 504, and
    // --first-seed 504 --games 1 plays it alone.
    const std::uint64_t seed = options.firstSeed + static_cast<std::uint64_t>(n);
    soak::SoakGameResult result = soak::PlaySoakGame(seed);
    frames += result.frames;
    if (!result.violations.empty()) {
      ++failedGames;
      // PlayInvariants stores at most 8 violations per game, so this total is a lower bound.
      violations += static_cast<long>(result.violations.size());
      // A folder per seed keeps one failing game from overwriting the files of another.
      std::cout << soak::ReproductionReport(result,
                                            options.reproDir + "/seed-" + std::to_string(seed))
                << std::flush;
    }
    // Progress shows every 100 games and after the last: a run of 250 prints at 100, 200 and 250.
    if ((n + 1) % 100 == 0 || n + 1 == options.games) {
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("soak: %ld/%ld games, %ld frames checked, %ld games with violations (%.0f s)\n",
                  n + 1, options.games, frames, failedGames, seconds);
      std::fflush(stdout);
    }
  }
  std::printf("soak: done: %ld games, %ld frames checked, %ld violations in %ld games\n",
              options.games, frames, violations, failedGames);
  // Exit codes: 0 for no violations, 1 for at least one failing game, 2 for bad arguments.
  return failedGames == 0 ? 0 : 1;
}
