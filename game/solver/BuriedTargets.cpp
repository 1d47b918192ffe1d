#include "game/solver/BuriedTargets.h"

#include <algorithm>

namespace game::solver {
namespace {

constexpr int kSetSearchBudget = 64;  // sets tried per target before the test assumes one serves
constexpr int kLookahead = 1;         // targets judged after the current one

std::size_t Index(game::ColorType color) {
  return static_cast<std::size_t>(static_cast<std::uint8_t>(color));
}

}  // namespace

bool BuriedTargets::Hopeless(const Board& board, const State& state) {
  if (board_ != &board) {
    board_ = &board;
    colorIndex_.assign(256, 0);
    colors_ = 1;  // 0 stands for no colour
    const auto learn = [this](game::ColorType color) {
      int& index = colorIndex_[Index(color)];
      if (index == 0 && color != game::ColorType::NoColor) index = colors_++;
    };
    for (const auto& stack : board.stacks) learn(stack.color);
    for (game::ColorType color : board.targets) learn(color);
    stackColor_.clear();
    for (const auto& stack : board.stacks) stackColor_.push_back(colorIndex_[Index(stack.color)]);
  }
  if (state.result != Result::Playing) return false;
  if (state.target >= static_cast<int>(board.targets.size())) return false;
  return !TargetServable(board, state);
}

void BuriedTargets::Beneath(const Board& board, const State& state, int stack, Bits& into) {
  const auto add = [&into](int s) {
    std::uint64_t& word = into[static_cast<std::size_t>(s) / 64];
    const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(s) % 64);
    if (word & bit) return false;
    word |= bit;
    return true;
  };
  add(stack);
  pending_.assign(1, stack);
  while (!pending_.empty()) {
    const int s = pending_.back();
    pending_.pop_back();
    if (board.stacks[static_cast<std::size_t>(s)].twin >= 0 || !state.has(s, State::kGray))
      continue;
    for (int tray : board.coveredBy[static_cast<std::size_t>(s)]) {
      if (!(state.trayFlags[static_cast<std::size_t>(tray)] & State::kPresent)) continue;
      for (int over : board.trays[static_cast<std::size_t>(tray)].stacks) {
        if (!state.played(over) && add(over)) pending_.push_back(over);
      }
    }
  }
}

bool BuriedTargets::TargetServable(const Board& board, const State& state) {
  state_ = &state;
  const std::size_t words = (board.stacks.size() + 63) / 64;
  if (under_.size() < board.stacks.size()) under_.resize(board.stacks.size());
  laidOut_.assign(board.stacks.size(), 0);
  const int unlocked = std::min(board.unlockedDocks, static_cast<int>(state.docks.size()));
  // Colours without a target from the current one up to the one judged: their plates, once
  // played, wait in the docks until then.
  blocked_.assign(static_cast<std::size_t>(colors_), 1);
  blocked_[0] = 0;
  wanted_.assign(static_cast<std::size_t>(colors_), 0);
  const int last = std::min(static_cast<int>(board.targets.size()) - 1, state.target + kLookahead);
  for (int judged = state.target; judged <= last; ++judged) {
    target_ = colorIndex_[Index(board.targets[static_cast<std::size_t>(judged)])];
    blocked_[static_cast<std::size_t>(target_)] = 0;
    wanted_[static_cast<std::size_t>(target_)] +=
        board.targetPlates - (judged == state.target ? state.filled : 0);
    need_ = wanted_[static_cast<std::size_t>(target_)];
    // For the current target only the regular docks give room (a plate put into the reserve
    // before it fills loses the level or stays on its stack); later ones may find plates waiting
    // in the reserve too, so it counts, with what it holds. Plates of the target's colour anywhere
    // count towards it.
    const bool current = judged == state.target;
    regular_ = current ? unlocked - 1 : unlocked;
    docked_.assign(static_cast<std::size_t>(colors_), 0);
    for (int d = 0; d < unlocked; ++d) {
      const Dock& dock = state.docks[static_cast<std::size_t>(d)];
      const int color = colorIndex_[dock.color];
      if (d < regular_ || color == target_) docked_[static_cast<std::size_t>(color)] += dock.count;
    }
    // A stack a touch may reach without anything played first adds only plates of the target's
    // colour, which never cost a dock, so every such stack goes into the set from the start; the
    // search chooses among the gray ones. What must be played before one of them is laid out only
    // when the search comes to it.
    candidates_.clear();
    unions_.resize(std::max<std::size_t>(unions_.size(), 1));
    unions_[0].assign(words, 0);
    for (std::size_t s = 0; s < board.stacks.size(); ++s) {
      if (state.plates[s] == 0 || stackColor_[s] != target_) continue;
      const int stack = static_cast<int>(s);
      if (board.stacks[s].twin < 0 && state.has(stack, State::kGray)) {
        candidates_.push_back(stack);
      } else {
        unions_[0][s / 64] |= std::uint64_t{1} << (s % 64);
      }
    }
    if (unions_.size() < candidates_.size() + 1) unions_.resize(candidates_.size() + 1);
    if (Judge(unions_[0]) == 0) continue;
    budget_ = kSetSearchBudget;
    if (!AnySetServes(0, unions_[0])) return false;
  }
  return true;
}

int BuriedTargets::Judge(const Bits& played) {
  plates_ = docked_;
  for (std::size_t w = 0; w < played.size(); ++w) {
    for (std::uint64_t bits = played[w]; bits != 0; bits &= bits - 1) {
      const std::size_t s = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
      plates_[static_cast<std::size_t>(stackColor_[s])] += state_->plates[s];
    }
  }
  int docks = 0;
  for (std::size_t c = 1; c < plates_.size(); ++c) {
    if (blocked_[c]) docks += (plates_[c] + board_->dockPlaces - 1) / board_->dockPlaces;
  }
  if (docks > regular_) return -1;
  return plates_[static_cast<std::size_t>(target_)] >= need_ ? 0 : 1;
}

bool BuriedTargets::AnySetServes(std::size_t from, const Bits& played) {
  for (std::size_t i = from; i < candidates_.size(); ++i) {
    if (--budget_ < 0) return true;
    Bits& joined = unions_[from + 1];
    const auto stack = static_cast<std::size_t>(candidates_[i]);
    if (!laidOut_[stack]) {
      laidOut_[stack] = 1;
      under_[stack].assign(played.size(), 0);
      Beneath(*board_, *state_, candidates_[i], under_[stack]);
    }
    const Bits& under = under_[stack];
    joined = played;
    bool grew = false;
    for (std::size_t w = 0; w < joined.size(); ++w) {
      grew = grew || (under[w] & ~joined[w]) != 0;
      joined[w] |= under[w];
    }
    if (!grew) continue;
    const int judged = Judge(joined);
    if (judged == 0) return true;
    if (judged < 0) continue;
    if (AnySetServes(i + 1, joined)) return true;
  }
  return false;
}

}  // namespace game::solver
