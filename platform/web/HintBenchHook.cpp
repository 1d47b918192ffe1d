// What the page's hint benchmark (bench/web/hint.mjs) asks the running game: the hint's search,
// run in this page's WebAssembly as the hint runs it (its options, a frame's time budget per step),
// from level n's start and from boards of the random playout the native benchmark takes
// (bench/HintBench.cpp). Read-only: it builds its own model of the level and touches nothing of
// the game being played.

#include <emscripten.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "game/content/LevelFiles.h"
#include "game/level/LevelManager.h"
#include "game/solver/Solver.h"
#include "game/ui/HintManager.h"
#include "platform/web/WebGame.h"

// Level `level`'s start and every `every`-th board of its playout (seeded with the level's
// number, `taps` taps), each answered a step per frame's budget: {"level", "boards": [{"board",
// "ms", "steps", "worstStepMs", "states", "verdict"}, ...]} ("board" 0 for the start, else the
// taps played), or "null" for a level there is no such file for (or no game). `byStates`: each
// step a fixed number of states, as headless runs split it, instead of the page's time budget.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tf_bench_hint(int level, int taps, int every,
                                                          int byStates) {
  static std::string text;
  platform::web::WebGame* game = platform::web::WebGame::instance;
  const game::LevelManager* manager = game ? game->app().refs().levelManager : nullptr;
  if (!game || !manager) return "null";
  const auto& prefabs = game->app().content().prefabs;
  const std::size_t levels = prefabs.processedLevelDataFiles.size();
  if (level < 1 || level > static_cast<int>(levels)) return "null";
  const std::size_t index = static_cast<std::size_t>(level - 1);
  // The docks level `level` unlocks, as LevelManager::GetUnlockedDocksCount counts them.
  const int docks = level < manager->dockUnlockLevel1        ? 3
                    : level >= manager->dockUnlockLevel2 + 1 ? 5
                                                             : 4;
  using namespace game::solver;
  std::optional<Model> laidOut;
  try {
    laidOut.emplace(Board::FromLevel(prefabs.Level(index), docks, game->app().content().tuning));
  } catch (const std::exception&) {
    return "null";
  }
  const Model& model = *laidOut;
  const SolveOptions options = game::HintManager::SearchOptions();
  std::vector<std::pair<int, State>> asked{{0, model.Start()}};
  const std::vector<State> playout = RandomPlayout(model, static_cast<std::uint32_t>(level), taps);
  for (std::size_t i = 0; i < playout.size(); ++i) {
    if (every > 0 && (i + 1) % static_cast<std::size_t>(every) == 0)
      asked.emplace_back(static_cast<int>(i + 1), playout[i]);
  }
  // The clock the window and the page give the hint (platform/app/App.cpp).
  const std::function<double()> clock = [] { return emscripten_get_now(); };
  engine::Json boards = engine::Json::array();
  for (const auto& [board, state] : asked) {
    SolveInSteps search(model, state, options);
    double total = 0.0, worst = 0.0;
    int steps = 0;
    bool done = false;
    while (!done) {
      const double begin = emscripten_get_now();
      done = game::HintManager::SearchFrame(search, game::HintManager::kStatesPerFrame,
                                            byStates ? nullptr : clock,
                                            game::HintManager::kSearchMillisPerFrame);
      const double spent = emscripten_get_now() - begin;
      total += spent;
      worst = spent > worst ? spent : worst;
      ++steps;
    }
    boards.push_back({{"board", board},
                      {"ms", total},
                      {"steps", steps},
                      {"worstStepMs", worst},
                      {"states", search.solution().states},
                      {"verdict", static_cast<int>(search.solution().verdict)}});
  }
  text = engine::Json{{"level", level}, {"boards", boards}}.dump();
  return text.c_str();
}
