// What the page's hint benchmark (bench/web/hint.mjs) asks the running game: the hint's search,
// run in this page's WebAssembly as the hint runs it (its options, a frame's time budget per step),
// from level n's start and from boards of the random playout the native benchmark takes
// (bench/HintBench.cpp). Read-only: it builds its own model of the level and touches nothing of
// the game being played.

#include <emscripten.h>

#include <algorithm>
#include <functional>
#include <memory>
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

namespace {

using namespace game::solver;

// The boards the benchmark asks about: level `level`'s start and every `every`-th board of its
// playout (seeded with the level's number, `taps` taps), with the model they are boards of.
struct AskedBoards {
  int level = 0, taps = 0, every = 0;
  std::optional<Model> model;
  std::vector<std::pair<int, State>> asked;  // the taps played (0 for the start), the board
};

// Null for a level there is no such file for (or no game).
std::unique_ptr<AskedBoards> Ask(int level, int taps, int every) {
  platform::web::WebGame* game = platform::web::WebGame::instance;
  const game::LevelManager* manager = game ? game->app().refs().levelManager : nullptr;
  if (!game || !manager) return nullptr;
  const auto& prefabs = game->app().content().prefabs;
  const std::size_t levels = prefabs.processedLevelDataFiles.size();
  if (level < 1 || level > static_cast<int>(levels)) return nullptr;
  const std::size_t index = static_cast<std::size_t>(level - 1);
  // The docks level `level` unlocks, as LevelManager::GetUnlockedDocksCount counts them.
  const int docks = level < manager->dockUnlockLevel1        ? 3
                    : level >= manager->dockUnlockLevel2 + 1 ? 5
                                                             : 4;
  auto boards = std::make_unique<AskedBoards>();
  boards->level = level;
  boards->taps = taps;
  boards->every = every;
  try {
    boards->model.emplace(
        Board::FromLevel(prefabs.Level(index), docks, game->app().content().tuning));
  } catch (const std::exception&) {
    return nullptr;
  }
  const Model& model = *boards->model;
  boards->asked.emplace_back(0, model.Start());
  const std::vector<State> playout = RandomPlayout(model, static_cast<std::uint32_t>(level), taps);
  for (std::size_t i = 0; i < playout.size(); ++i) {
    if (every > 0 && (i + 1) % static_cast<std::size_t>(every) == 0)
      boards->asked.emplace_back(static_cast<int>(i + 1), playout[i]);
  }
  return boards;
}

}  // namespace

// Every board Ask names, each answered a step per frame's budget: {"level", "boards": [{"board",
// "ms", "steps", "worstStepMs", "states", "verdict"}, ...]} ("board" 0 for the start, else the
// taps played), or "null" for a level there is no such file for (or no game). `byStates`: each
// step a fixed number of states, as headless runs split it, instead of the page's time budget.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tf_bench_hint(int level, int taps, int every,
                                                          int byStates) {
  static std::string text;
  const std::unique_ptr<AskedBoards> boardsAsked = Ask(level, taps, every);
  if (!boardsAsked) return "null";
  const Model& model = *boardsAsked->model;
  const SolveOptions options = game::HintManager::SearchOptions();
  const auto& asked = boardsAsked->asked;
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

// One share of the search from board `board` (an index into the boards tf_bench_hint lists for
// the same level, taps and every), for `millis` milliseconds of the hint's clock: the page's
// benchmark calls it in each animation frame and in idle time between frames, as the game shares
// out the hint's search, and so measures how long an answer takes on a page at rest. A new board
// starts a new search. `millis` <= 0 stands for a frame's own share, as the hint takes it. Answers
// -1 for no such board, 0 while searching, 4 once the search has had the hint's time without an
// answer, else 1 + the verdict.
extern "C" EMSCRIPTEN_KEEPALIVE int tf_bench_hint_search(int level, int taps, int every, int board,
                                                         double millis) {
  static std::unique_ptr<AskedBoards> boards;
  static std::unique_ptr<SolveInSteps> search;
  static int searched = -1;
  static double started = 0.0;
  if (!boards || boards->level != level || boards->taps != taps || boards->every != every) {
    search.reset();
    searched = -1;
    boards = Ask(level, taps, every);
  }
  if (!boards || board < 0 || board >= static_cast<int>(boards->asked.size())) return -1;
  if (searched != board || !search) {
    searched = board;
    search = std::make_unique<SolveInSteps>(*boards->model, boards->asked[board].second,
                                            game::HintManager::SearchOptions());
    started = emscripten_get_now();
  }
  const std::function<double()> clock = [] { return emscripten_get_now(); };
  if (millis <= 0.0) millis = game::HintManager::kSearchMillisPerFrame;
  if (!game::HintManager::SearchFrame(*search, game::HintManager::kStatesPerFrame, clock, millis))
    return emscripten_get_now() - started >= game::HintManager::kMaxSearchMillis ? 4 : 0;
  return 1 + static_cast<int>(search->solution().verdict);
}
