#include "game/solver/Solver.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

namespace game::solver {
namespace {

// Without docks only a stack whose plates (with its twin's) all fit the current target can be
// played; ruling the others out before trying them keeps that search small.
bool FitsStraight(const Board& board, const State& state, int stack) {
  if (state.target >= static_cast<int>(board.targets.size())) return false;
  const auto& info = board.stacks[static_cast<std::size_t>(stack)];
  if (info.color != board.targets[static_cast<std::size_t>(state.target)]) return false;
  int plates = state.plates[static_cast<std::size_t>(stack)];
  if (info.twin >= 0) plates += state.plates[static_cast<std::size_t>(info.twin)];
  return plates <= board.targetPlates - state.filled;
}

// Mixes the bytes in eight at a time. Each step is one-to-one in the hash so far, so boards that
// differ in one word never meet.
std::uint64_t MixWords(std::uint64_t h, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + i, std::min<std::size_t>(8, size - i));
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return h;
}

// The key of the board with its regular docks sorted by colour, stably: boards that differ only
// in the order of regular docks of different colours hash alike. They play alike, tap for tap:
// at rest the docks are packed to the left (plates enter the first dock of their colour with
// room, else the first empty one, and a drain packs them again), so every rule that reads the
// docks sees the same under such a reordering. A plate finds the same dock among those of its
// colour, whose order the stable sort keeps, or the same first empty one; a drain takes the
// target's colour from its docks in that same order, and packing keeps the relative order of what
// is left; the reserve dock, whose plates follow rules of their own, keeps its place and is not
// sorted, and nothing moves into it; the other tests (a dock of the next target's colour, an empty
// dock, the plates docked) ask about the docks as a set. Docks of one colour are not reordered:
// a drain that empties the first of them leaves fewer docks than one that empties the last.
std::uint64_t DockOrderFreeHash(const Board& board, std::vector<Dock>& docks, const State& state) {
  const int reserve = std::min(board.unlockedDocks, static_cast<int>(state.docks.size())) - 1;
  docks = state.docks;
  // Empty docks stay last, where packing keeps them. An insertion sort: it is stable, and there
  // are a handful of docks.
  const auto key = [](const Dock& d) { return d.count == 0 ? 256 : d.color; };
  for (int i = 1; i < reserve; ++i) {  // none with fewer than two regular docks
    const Dock dock = docks[static_cast<std::size_t>(i)];
    int at = i;
    for (; at > 0 && key(dock) < key(docks[static_cast<std::size_t>(at - 1)]); --at)
      docks[static_cast<std::size_t>(at)] = docks[static_cast<std::size_t>(at - 1)];
    docks[static_cast<std::size_t>(at)] = dock;
  }
  static_assert(sizeof(Dock) == 2);
  std::uint64_t h = MixWords(0x243F6A8885A308D3ull, state.plates.data(), state.plates.size());
  h = MixWords(h, state.stackFlags.data(), state.stackFlags.size());
  h = MixWords(h, state.trayFlags.data(), state.trayFlags.size());
  h = MixWords(h, docks.data(), docks.size() * sizeof(Dock));
  const std::uint64_t rest = static_cast<std::uint64_t>(state.target) << 16 |
                             static_cast<std::uint64_t>(state.filled) << 8 |
                             static_cast<std::uint64_t>(state.result);
  return MixWords(h, &rest, sizeof rest);
}

}  // namespace

SolveInSteps::SolveInSteps(const Model& model, State start, const SolveOptions& options)
    : model_(model), options_(options), start_(std::move(start)) {}

bool SolveInSteps::Visited::Insert(std::uint64_t key) {
  if (key == 0) key = 1;
  if ((size_ + 1) * 2 > places_.size()) {
    std::vector<std::uint64_t> old = std::move(places_);
    places_.assign(std::max<std::size_t>(1024, old.size() * 2), 0);
    size_ = 0;
    for (std::uint64_t k : old) {
      if (k != 0) Insert(k);
    }
  }
  const std::size_t mask = places_.size() - 1;
  // The keys are hashes already; the multiply spreads their low bits over the table.
  for (std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;;
       i = (i + 1) & mask) {
    if (places_[i] == key) return false;
    if (places_[i] == 0) {
      places_[i] = key;
      ++size_;
      return true;
    }
  }
}

void SolveInSteps::Visited::Release() { places_ = {}; }

// One state reached: judged, counted, and its moves laid out in the order they are tried. A move
// that wins at once ends the search without a frame of its own.
SolveInSteps::Entered SolveInSteps::Enter(const State& state) {
  if (state.result == Result::Won) return Entered::Won;
  if (state.result == Result::Lost) return Entered::Dead;
  if (visited_.size() >= options_.maxStates) {
    gaveUp_ = true;
    return Entered::Dead;
  }
  const std::uint64_t key = options_.mergeDockOrders
                                ? DockOrderFreeHash(model_.board(), sortedDocks_, state)
                                : state.Hash();
  if (!visited_.Insert(key)) return Entered::Dead;
  if (options_.pruneBuriedTargets && buried_.Hopeless(model_.board(), state)) return Entered::Dead;

  if (frames_.size() == depth_) frames_.emplace_back();
  // `state` may live in the frame above; growing frames_ moves the frames but not their
  // children's storage.
  Frame& frame = frames_[depth_];
  std::size_t count = 0;
  const Board& board = model_.board();
  model_.Tappable(state, tappable_);
  for (int stack : tappable_) {
    if (!options_.allowDocks && !FitsStraight(board, state, stack)) continue;
    if (frame.children.size() == count) frame.children.emplace_back();
    Child& child = frame.children[count];
    child.stack = stack;
    child.state = state;
    child.outcome = model_.Tap(child.state, stack);
    if (!child.outcome.accepted || !child.outcome.complete) continue;
    if (!options_.allowDocks && child.outcome.toDocks > 0) continue;
    if (child.state.result == Result::Lost) continue;
    if (child.state.result == Result::Won) {
      path_.push_back(stack);
      return Entered::Won;
    }
    child.mobility = model_.CountTappable(child.state);
    ++count;
  }
  // Fewest plates parked first, then most plates served, then the most stacks left to touch;
  // ties keep the stacks' order. Insertion into place: a state has a few dozen moves at most.
  const auto before = [&frame](std::uint16_t x, std::uint16_t y) {
    const Child& a = frame.children[x];
    const Child& b = frame.children[y];
    if (a.outcome.toDocks != b.outcome.toDocks) return a.outcome.toDocks < b.outcome.toDocks;
    if (a.outcome.toTarget != b.outcome.toTarget) return a.outcome.toTarget > b.outcome.toTarget;
    return a.mobility > b.mobility;
  };
  frame.order.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const auto index = static_cast<std::uint16_t>(i);
    std::size_t at = frame.order.size();
    frame.order.push_back(index);
    while (at > 0 && before(index, frame.order[at - 1])) {
      frame.order[at] = frame.order[at - 1];
      --at;
    }
    frame.order[at] = index;
  }
  frame.next = 0;
  ++depth_;
  return Entered::Expanded;
}

void SolveInSteps::Finish(Solution::Verdict verdict) {
  done_ = true;
  solution_.verdict = verdict;
  solution_.states = visited_.size();
  if (verdict == Solution::Verdict::Won) {
    solution_.taps = path_;
    PlayTapsFrom(model_, start_, path_, &solution_.waitedPlates, &solution_.peakDocked);
  }
  frames_ = {};
  depth_ = 0;
  visited_.Release();
}

bool SolveInSteps::Step(std::uint64_t states) {
  if (done_) return true;
  const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - visited_.size();
  const std::uint64_t until = visited_.size() + std::clamp<std::uint64_t>(states, 1, room);
  if (!started_) {
    started_ = true;
    const Entered entered = Enter(start_);
    if (entered != Entered::Expanded) {
      Finish(entered == Entered::Won
                 ? Solution::Verdict::Won
                 : (gaveUp_ ? Solution::Verdict::GaveUp : Solution::Verdict::NoWin));
      return true;
    }
  }
  // The frames stand for the recursion of a plain depth-first search: frame k holds the moves
  // from the state that path_[0..k) leads to.
  while (depth_ > 0) {
    if (visited_.size() >= until) {
      solution_.states = visited_.size();
      return false;
    }
    Frame& top = frames_[depth_ - 1];
    if (top.next == top.order.size()) {
      --depth_;
      if (depth_ > 0) path_.pop_back();
      continue;
    }
    const Child& child = top.children[top.order[top.next++]];
    path_.push_back(child.stack);
    switch (Enter(child.state)) {
      case Entered::Won:
        Finish(Solution::Verdict::Won);
        return true;
      case Entered::Dead:
        path_.pop_back();
        if (gaveUp_) {
          Finish(Solution::Verdict::GaveUp);
          return true;
        }
        break;
      case Entered::Expanded:
        break;
    }
  }
  Finish(gaveUp_ ? Solution::Verdict::GaveUp : Solution::Verdict::NoWin);
  return true;
}

Solution Solve(const Model& model, const SolveOptions& options) {
  return Solve(model, model.Start(), options);
}

Solution Solve(const Model& model, const State& start, const SolveOptions& options) {
  SolveInSteps search(model, start, options);
  search.Step(std::numeric_limits<std::uint64_t>::max());
  return search.solution();
}

Result PlayTaps(const Model& model, const std::vector<int>& taps, int* waitedPlates,
                int* peakDocked) {
  return PlayTapsFrom(model, model.Start(), taps, waitedPlates, peakDocked);
}

Result PlayTapsFrom(const Model& model, State state, const std::vector<int>& taps,
                    int* waitedPlates, int* peakDocked) {
  int waited = 0;
  int peak = 0;
  for (int stack : taps) {
    const TapOutcome outcome = model.Tap(state, stack);
    if (!outcome.accepted || !outcome.complete) {
      state.result = state.result == Result::Lost ? Result::Lost : Result::Playing;
      break;
    }
    waited += outcome.toDocks;
    peak = std::max(peak, state.DockedPlates());
    if (state.result != Result::Playing) break;
  }
  if (waitedPlates) *waitedPlates = waited;
  if (peakDocked) *peakDocked = peak;
  return state.result;
}

std::vector<State> RandomPlayout(const Model& model, std::uint32_t seed, int taps) {
  std::vector<State> boards;
  std::mt19937 random(seed);
  State state = model.Start();
  for (int i = 0; i < taps && state.result == Result::Playing; ++i) {
    std::vector<State> playable;
    for (int stack : model.Tappable(state)) {
      State after = state;
      const TapOutcome outcome = model.Tap(after, stack);
      if (outcome.complete && after.result != Result::Lost) playable.push_back(std::move(after));
    }
    if (playable.empty()) break;
    state = std::move(playable[random() % playable.size()]);
    if (state.result == Result::Playing) boards.push_back(state);
  }
  return boards;
}

}  // namespace game::solver
