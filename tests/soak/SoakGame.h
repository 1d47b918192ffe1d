#pragma once
// One game of the soak: a level (bundled, or a random board), a random player's script, played
// through the simulator with the invariants checked after every frame.

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct SoakGameResult {
  std::uint64_t seed = 0;
  std::string levelName;  // "bundled 7" or "random board"
  std::string levelText;  // the level file played (three copies of it make the level list)
  std::string script;     // in the simulator's action language
  long frames = 0;
  std::vector<std::string> violations;
};

// Deterministic in `seed`.
SoakGameResult PlaySoakGame(std::uint64_t seed);

// Plays `script` on `levelText` (three copies of it make the level list) with the invariants
// checked; `result` names the game, and receives the frames and violations.
void PlayScript(SoakGameResult& result);

// What reproduces a violation: the seed, the level and the script, and for the simulator the
// files written to `folder` (levels/1.json to 3.json, level_list.json, script.sim) with the
// command that plays them. Writes nothing when `folder` is empty.
std::string ReproductionReport(const SoakGameResult& result, const std::string& folder);

}  // namespace soak
