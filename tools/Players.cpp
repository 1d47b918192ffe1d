/*
 * Plays one level many times with seeded players and turns the outcomes into win rates. The greedy
 * and careful players share one loop on the solver's model: list the stacks that take a tap with
 * the state each leads to, let a pick function choose one, move to that state, and repeat until
 * the level ends. The pace player instead taps a headless game at a fixed interval, choosing from
 * what stands on the board at that moment. Each play yields the share of targets served, and the
 * raters count 1.0 as a win and sum the shares. Each play seeds its own generator, so its result
 * doesn't depend on the plays before it.
 */
#include "tools/Players.h"

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/board/Plate.h"
#include "game/board/Tray.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Target.h"
#include "game/ui/GameEvents.h"
#include "platform/headless/HeadlessGame.h"
#include "tools/GameAtLevel.h"
#include "tools/SplitMix.h"

namespace tools {
namespace {

using Rng = SplitMix;

// Spreads the plays of one seed over consecutive numbers: seed 1, play 3 gives 1000003 + 3 =
// 1000006. Two neighbouring seeds share a value only once the play number reaches 1000003. The
// arithmetic is unsigned, so a large seed wraps instead of overflowing.
std::uint64_t PlaySeed(std::uint64_t seed, int play) {
  return seed * 1000003ull + static_cast<std::uint64_t>(play);
}

// The greedy player's liking for a stack of `color`: 3 the current target's colour, 2 the next
// target's, 1 a colour already waiting in a dock, 0 anything else.
int Liking(int color, int current, int next, const std::vector<int>& waiting) {
  // The tests run from strongest to weakest, so a colour that is both the current target's and
  // waiting in a dock scores 3, not 1.
  if (color == current) return 3;
  if (color == next) return 2;
  for (int w : waiting) {
    if (w == color) return 1;
  }
  return 0;
}

// Gathers Liking's inputs from a model state. A target index past the end becomes -1: with 5
// targets and state.target at 4, current is targets[4] and next is -1.
int ModelLiking(const Model& model, const State& state, int stack) {
  const Board& board = model.board();
  const auto target = static_cast<std::size_t>(state.target);
  const int current = target < board.targets.size() ? static_cast<int>(board.targets[target]) : -1;
  const int next =
      target + 1 < board.targets.size() ? static_cast<int>(board.targets[target + 1]) : -1;
  std::vector<int> waiting;
  for (const Dock& dock : state.docks) {
    if (dock.count > 0) waiting.push_back(dock.color);
  }
  return Liking(static_cast<int>(board.stacks[static_cast<std::size_t>(stack)].color), current,
                next, waiting);
}

double Served(const Model& model, const State& state) {
  if (state.result == Result::Won) return 1.0;
  return static_cast<double>(state.target) / static_cast<double>(model.board().targets.size());
}

// The stacks that would take a tap now, with what each tap leads to.
struct Move {
  int stack;
  State after;
};
std::vector<Move> Moves(const Model& model, const State& state) {
  std::vector<Move> moves;
  for (int stack : model.Tappable(state)) {
    // A stack can be touchable and still have no room for its plates. Dropping it here means an
    // empty list says that no stack takes a tap, which PlayOut treats as the end of the play.
    if (!model.CanPlaceBottom(state, stack)) continue;
    // Tap changes the state it is given, so each move works on its own copy and the caller's state
    // stays valid for the other moves.
    Move move{stack, state};
    model.Tap(move.after, stack);
    moves.push_back(std::move(move));
  }
  return moves;
}

// Plays from the model's start to an end and returns the share served. `pick` gets the state, the
// moves and the generator and must return an index into the moves; it is not called with an empty
// list.
template <class Pick>
double PlayOut(const Model& model, Rng& rng, Pick pick) {
  State state = model.Start();
  // Every tap places a plate or ends the level, so this ends; the bound is a guard.
  const int bound = 4 * static_cast<int>(model.board().stacks.size()) * 64 + 16;
  for (int step = 0; step < bound && state.result == Result::Playing; ++step) {
    std::vector<Move> moves = Moves(model, state);
    if (moves.empty()) break;
    // pick has returned before state is overwritten, and the moves are rebuilt on the next step,
    // so the chosen state can be moved out instead of copied.
    state = std::move(moves[pick(state, moves, rng)].after);
  }
  return Served(model, state);
}

// Keeps a pool of the best-liked moves and draws one of them. Likings 1, 3, 0, 3 first put index 0
// in the pool, then clear it for index 1, and end with 1 and 3. Needs at least one move.
std::size_t PickGreedy(const Model& model, const State& state, const std::vector<Move>& moves,
                       Rng& rng) {
  bool anySafe = false;
  // Losing taps are skipped only while some other tap doesn't lose. If all of them lose, all stay
  // eligible, so the pool can't end up empty.
  for (const Move& m : moves) anySafe = anySafe || m.after.result != Result::Lost;
  std::vector<std::size_t> pool;
  int best = -1;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (anySafe && moves[i].after.result == Result::Lost) continue;
    const int liking = ModelLiking(model, state, moves[i].stack);
    if (liking > best) {
      best = liking;
      pool.clear();
    }
    if (liking == best) pool.push_back(i);
  }
  return pool[static_cast<std::size_t>(rng.Below(static_cast<int>(pool.size())))];
}

// How good a state at rest looks to the careful player.
double Worth(const Model& model, const State& state) {
  // Win and loss lie far outside the scores of a running level. For example, target 2, 1 filled, 3
  // docked plates, 2 empty docks and 8 touchable stacks score 2000 + 10 - 12 + 12 + 4 = 2014.
  if (state.result == Result::Won) return 1e9;
  if (state.result == Result::Lost) return -1e9;
  const Board& board = model.board();
  int emptyDocks = 0;
  for (int d = 0; d < board.unlockedDocks && d < static_cast<int>(state.docks.size()); ++d)
    emptyDocks += state.docks[static_cast<std::size_t>(d)].count == 0 ? 1 : 0;
  const int mobility = static_cast<int>(model.Tappable(state).size());
  return 1000.0 * state.target + 10.0 * state.filled - 4.0 * state.DockedPlates() +
         6.0 * emptyDocks + 0.5 * mobility;
}

// Values a first tap by the best state a second tap can reach from it; a tap that ends the level
// is valued by its own result. Needs at least one move.
std::size_t PickCareful(const Model& model, const std::vector<Move>& moves, Rng& rng) {
  std::vector<std::size_t> pool;
  double best = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const State& after = moves[i].after;
    double value = Worth(model, after);
    if (after.result == Result::Playing) {
      const std::vector<Move> seconds = Moves(model, after);
      // Having no second tap counts as badly as losing. Otherwise the search starts at minus
      // infinity, so the first candidate always replaces it.
      double second = seconds.empty() ? -1e9 : -std::numeric_limits<double>::infinity();
      for (const Move& m : seconds) second = std::max(second, Worth(model, m.after));
      value = second;
    }
    if (value > best + 1e-9) {
      best = value;
      pool.clear();
    }
    if (value >= best - 1e-9) pool.push_back(i);
  }
  return pool[static_cast<std::size_t>(rng.Below(static_cast<int>(pool.size())))];
}

// ---- The pace player on the game --------------------------------------------------------------

struct EndWatch {
  // Both counts at zero mean the level is still running, which keeps the tapping loop in
  // PlayPaceOnce going.
  int wins = 0;
  int losses = 0;
  void OnWin() { ++wins; }
  void OnLose() { ++losses; }
};

// Builds a fresh store and game for one play and returns 1.0 for a win, else the share of targets
// served. The seed feeds both the game and the choice among equally liked stacks.
double PlayPaceOnce(const std::string& levelText, int levelNumber, std::uint64_t seed) {
  engine::MemoryKeyValueStore store;
  StartAtLevel(store, levelNumber, /*mechanicsUnlocked=*/true);
  platform::HeadlessOptions options;
  options.store = &store;
  options.seed = seed;
  platform::HeadlessGame game(ContentAtLevel(levelText, levelNumber), options);
  EndWatch watch;
  game::GameEvents::ActionGameWin.Subscribe(&watch, &EndWatch::OnWin);
  game::GameEvents::ActionGameLose.Subscribe(&watch, &EndWatch::OnLose);
  // The event hub holds a pointer to the local watch, so it has to be released on every way out,
  // including the throw below. Being declared last, this guard runs before the game and the watch
  // are destroyed.
  struct Unsubscribe {
    EndWatch* w;
    ~Unsubscribe() {
      game::GameEvents::ActionGameWin.Unsubscribe(w, &EndWatch::OnWin);
      game::GameEvents::ActionGameLose.Unsubscribe(w, &EndWatch::OnLose);
    }
  } unsubscribe{&watch};
  game.Start();
  platform::ScriptRunner& runner = game.runner();
  runner.Settle();
  game::CoreGameplay* core = game.refs().coreGameplay;
  const platform::StackBook& book = runner.stacks();
  if (!core || book.size() == 0) throw std::runtime_error("the game built no level from it");
  const std::size_t targets = core->allTargets().size();
  std::size_t leastLeft = targets;
  Rng rng{seed};
  // A play that neither wins nor loses ends here: 40 stacks give 4 * 0.4 * 40 + 30 = 94 seconds of
  // game time.
  const double limit = 4.0 * kPaceInterval * static_cast<double>(book.size()) + 30.0;
  for (double t = 0.0; t < limit && watch.wins == 0 && watch.losses == 0; t += kPaceInterval) {
    // Sampled only while no end has been reported, so whatever the game does to its target list
    // afterwards can't count as progress.
    leastLeft = std::min(leastLeft, core->allTargets().size());
    const int current = core->currentTarget ? static_cast<int>(core->currentTarget->color) : -1;
    const int next = core->nextTarget ? static_cast<int>(core->nextTarget->color) : -1;
    std::vector<int> waiting;
    for (auto& dock : core->docks) {
      if (dock && !dock->isLocked && dock->color != game::ColorType::NoColor)
        waiting.push_back(static_cast<int>(dock->color));
    }
    std::vector<int> pool;
    int best = -1;
    for (int s = 0; s < book.size(); ++s) {
      const game::Plate* plate = book.StandingAt(s);
      if (!plate || plate->isClicked || !plate->IsPlayable()) continue;
      const int liking = Liking(static_cast<int>(plate->colorInfo), current, next, waiting);
      if (liking > best) {
        best = liking;
        pool.clear();
      }
      if (liking == best) pool.push_back(s);
    }
    // With nothing to tap, the clock still advances, so the game can reach a state where a stack
    // is playable.
    if (!pool.empty())
      runner.TapStack(pool[static_cast<std::size_t>(rng.Below(static_cast<int>(pool.size())))]);
    runner.Advance(kPaceInterval);
  }
  runner.Settle();
  if (watch.wins > 0 && watch.losses == 0) return 1.0;
  // With 12 targets and at fewest 3 left, this is 9 / 12 = 0.75. The min keeps the unsigned
  // subtraction from wrapping and the max avoids dividing by zero.
  return static_cast<double>(targets - std::min(targets, leastLeft)) /
         static_cast<double>(std::max<std::size_t>(1, targets));
}

}  // namespace

// Halves round away from zero, so 1 win in 200 plays shows as 1 percent.
int WinRate::percent() const {
  return plays > 0 ? static_cast<int>(std::lround(100.0 * wins / plays)) : 0;
}

int WinRate::unservedPercent() const {
  return plays > 0 ? static_cast<int>(std::lround(100.0 * (plays - served) / plays)) : 0;
}

WinRate RateGreedy(const Model& model, int plays, std::uint64_t seed) {
  WinRate rate;
  rate.plays = plays;
  for (int i = 0; i < plays; ++i) {
    Rng rng{PlaySeed(seed, i)};
    const double served =
        PlayOut(model, rng, [&](const State& s, const std::vector<Move>& m, Rng& r) {
          return PickGreedy(model, s, m, r);
        });
    rate.wins += served >= 1.0 ? 1 : 0;
    rate.served += served;
  }
  return rate;
}

double PlayCareful(const Model& model, std::uint64_t seed, int play) {
  // The xor gives the careful player a different run of draws from the greedy one for the same
  // seed and play number.
  Rng rng{PlaySeed(seed, play) ^ 0x5bd1e995ull};
  return PlayOut(model, rng, [&](const State&, const std::vector<Move>& m, Rng& r) {
    return PickCareful(model, m, r);
  });
}

WinRate RateCareful(const Model& model, int plays, std::uint64_t seed) {
  WinRate rate;
  rate.plays = plays;
  for (int i = 0; i < plays; ++i) {
    const double served = PlayCareful(model, seed, i);
    rate.wins += served >= 1.0 ? 1 : 0;
    rate.served += served;
  }
  return rate;
}

// With 50 plays and a range of 60 to 80, the 21st play not won cuts the run, as 29 wins make 58,
// below 59.5. The 41st win cuts it too, as 82 is above 80.5. The half point allows for the
// rounding in percent().
CutWinRate RateCarefulWithin(const Model& model, int lowest, int highest, int plays,
                             std::uint64_t seed) {
  CutWinRate out;
  out.rate.plays = plays;
  const auto percent = [plays](int wins) { return plays > 0 ? 100.0 * wins / plays : 0.0; };
  for (int i = 0; i < plays; ++i) {
    const double served = PlayCareful(model, seed, i);
    out.rate.wins += served >= 1.0 ? 1 : 0;
    out.rate.served += served;
    const int left = plays - i - 1;
    // After the last play the rate is final, so `cut` stays false even when the rate lies outside
    // the range.
    if (left == 0) break;
    if (percent(out.rate.wins + left) < lowest - 0.5) {
      out.rate.wins += left;  // the nearest it could still come
      out.cut = true;
      break;
    }
    if (percent(out.rate.wins) > highest + 0.5) {
      out.cut = true;
      break;
    }
  }
  return out;
}

WinRate RatePace(const std::string& levelText, int levelNumber, int plays, std::uint64_t seed) {
  // The game keeps process-wide state (the event hub, the services, the current scene).
  static std::mutex oneGameAtATime;
  std::lock_guard<std::mutex> lock(oneGameAtATime);
  engine::Log::SetStderrEnabled(false);
  WinRate rate;
  rate.plays = plays;
  for (int i = 0; i < plays; ++i) {
    const double served = PlayPaceOnce(levelText, levelNumber, PlaySeed(seed, i));
    rate.wins += served >= 1.0 ? 1 : 0;
    rate.served += served;
  }
  return rate;
}

}  // namespace tools
