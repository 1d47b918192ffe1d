/*
 * Takes a level's text to a verdict in stages: the checker, the parser, the board with its docks,
 * the solver and rating, then the replay. A check, parse or build that fails leaves its reason in
 * the proof's problems and ends the run, so the later fields keep their defaults. The helpers
 * supply the dock count and palette, and turn taps into script text and back.
 */
#include "tools/LevelJob.h"

#include <regex>
#include <sstream>

#include "engine/storage/Json.h"
#include "game/content/AllColors.h"
#include "game/content/LevelCheck.h"
#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"

namespace tools {

int UnlockedDocksFor(int levelNumber) {
  // LevelManager's dockUnlockLevel1 and dockUnlockLevel2 as the scene leaves them.
  constexpr int kDockUnlockLevel1 = 4;
  constexpr int kDockUnlockLevel2 = 8;
  if (levelNumber < kDockUnlockLevel1) return 3;
  if (levelNumber >= kDockUnlockLevel2 + 1) return 5;
  return 4;
}

std::optional<int> LevelNumberOfFile(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::smatch match;
  static const std::regex kNumber("([0-9]+)");
  // Takes the first run of digits in the base name, so "pack2/level12_v3.json" gives 12.
  if (!std::regex_search(base, match, kNumber)) return std::nullopt;
  try {
    return std::stoi(match[1].str());
  } catch (const std::exception&) {
    // stoi throws when the digits overflow an int.
    return std::nullopt;
  }
}

const game::AllColors& BundledPalette() {
  // A throw leaves the static unset, so the next call tries the load again.
  static const game::AllColors palette = [] {
    const std::string file = game::GameContentPaths::Bundled().paletteFile;
    auto text = game::ReadTextFile(file);
    if (!text) throw std::runtime_error(file + ": cannot be read");
    return game::AllColors::Load({file, *text});
  }();
  return palette;
}

LevelProof ProveLevel(const std::string& fileName, const std::string& text, int levelNumber,
                      int docks, const ProofOptions& options) {
  LevelProof proof;
  proof.docks = docks > 0 ? docks : UnlockedDocksFor(levelNumber);
  game::LevelCheckResult check = game::CheckLevelFile({fileName, text}, BundledPalette());
  for (const auto& problem : check.problems) proof.problems.push_back(problem.Text());
  for (const auto& warning : check.warnings) proof.warnings.push_back(warning.Text());
  // Warnings alone do not stop the proof.
  if (!proof.problems.empty()) return proof;
  game::ProcessedLevelData level;
  try {
    level = game::ReadProcessedLevelData({fileName, text});
  } catch (const engine::JsonReadError& error) {
    proof.problems.push_back(error.what());
    return proof;
  }
  std::optional<Model> model;
  try {
    model.emplace(Board::FromLevel(level, proof.docks));
  } catch (const std::invalid_argument& error) {
    proof.problems.push_back(error.what());
    return proof;
  }
  proof.solution = Solve(*model, options.solve);
  // Rated even when the solver found no win.
  proof.difficulty = RateDifficulty(*model, options.playouts);
  // Without a win or with replay switched off, replayed stays false and proven() cannot hold.
  if (proof.solution.won() && options.replay) {
    proof.replay = ReplayOnGame(text, levelNumber, *model, proof.solution.taps);
    proof.replayed = true;
  }
  return proof;
}

std::string SolutionScript(const std::vector<int>& taps, const std::string& comment) {
  std::ostringstream script;
  script << "# " << comment << "\nsettle\n";
  // Taps 4 and 7 give settle, hit 4, settle, hit 7, settle.
  for (int tap : taps) script << "hit " << tap << "\nsettle\n";
  return script.str();
}

std::vector<int> ScriptTaps(const std::string& script) {
  std::vector<int> taps;
  std::istringstream lines(script);
  std::string line;
  while (std::getline(lines, line)) {
    // rfind from position 0 matches only at the line's start, which skips the comment and settle
    // lines.
    if (line.rfind("hit ", 0) == 0) taps.push_back(std::stoi(line.substr(4)));
  }
  return taps;
}

}  // namespace tools
