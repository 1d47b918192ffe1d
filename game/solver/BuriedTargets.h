#pragma once
// A test that a board at rest has no winning order because one of its next targets cannot fill: the
// plates it still needs lie under stacks whose plates, once played, would not fit the docks. It
// answers only what follows from the rules for every order of taps the solver tries (whole
// stacks, none that loses), so a search may drop the boards it condemns without changing its
// verdict or the winning order it finds (SolveOptions::pruneBuriedTargets).
//
// Why it holds: a plate leaves a dock only when a target of its colour arrives, so until the
// current target fills every plate of another colour played meanwhile waits in a dock, and in a
// regular one: before the target fills, a tap that puts a plate into the reserve dock loses or
// leaves its top plate behind, and the search tries neither. Just before the tap that fills the
// target, then, the regular docks hold what they hold now and every plate of another colour
// played since, one colour a dock, dockPlaces plates at most; the stacks of the target's colour
// played by that tap hold the plates it still needs; and none of them was played before every
// stack of each tray lying over it: a stack without a twin stays gray, and takes no tap, until a
// re-check finds no tray over it. Every shortcut weakens the test, never the other way: a twin, a
// stack gray with no tray over it any more, a hidden stack or one under a closed lid asks for
// nothing to be played first; plates of the target's colour already in a dock count towards it;
// a board whose sets of stacks take too long to try is kept.
//
// The same holds for each of the next few targets. By the tap that fills one of them, the targets
// of its colour from the current one up to it have all taken what they still need, from the docks
// as they are now or from stacks played since; and a colour with no target from the current one
// up to it has every plate played since waiting in a dock. The stacks lying over those the filling
// tap needs were all played in earlier taps, so just before it, at rest, the docks hold their
// plates of such colours. Only those colours count against the docks, and every unlocked dock
// gives room, the reserve included: a plate may stay there after a tap on which a target retires.

#include <cstdint>
#include <vector>

#include "game/solver/LevelModel.h"

namespace game::solver {

class BuriedTargets {
 public:
  // True when no winning order from `state` exists by the argument above. The board must stay
  // the same from call to call (the test keeps what it learns of its colours).
  bool Hopeless(const Board& board, const State& state);

 private:
  using Bits = std::vector<std::uint64_t>;
  // `stack` and the stacks that must all be played before it can be, into `into`.
  void Beneath(const Board& board, const State& state, int stack, Bits& into);
  // Whether some set of the target's stacks can fill it.
  bool TargetServable(const Board& board, const State& state);
  // Whether some set of the candidates from `from` on, added to `played`, holds the plates the
  // target needs while what it asks to be played fits the docks. Adding stacks to a set that does
  // not fit never makes it fit, so the search stops there.
  bool AnySetServes(std::size_t from, const Bits& played);
  // The target's need met (0), or the set does not fit the docks (-1), or neither (1).
  int Judge(const Bits& played);

  const Board* board_ = nullptr;
  std::vector<int> colorIndex_;  // per ColorType value (0..255): a dense index
  std::vector<int> stackColor_;  // per stack: the dense index of its colour
  int colors_ = 0;

  // The board being judged.
  const State* state_ = nullptr;
  int target_ = 0;                     // the dense index of the target's colour
  int need_ = 0;                       // plates the target still needs
  int regular_ = 0;                    // regular docks
  std::vector<int> docked_;            // per colour: plates in the docks that count
  std::vector<std::uint8_t> blocked_;  // per colour: whether its plates must wait in the docks
  std::vector<int> wanted_;            // per colour: plates the targets up to the judged one need
  std::vector<int> candidates_;  // the standing stacks of the target's colour, free ones first
  std::vector<Bits> under_;      // per stack: it and what must be played before it
  std::vector<std::uint8_t> laidOut_;  // per stack: whether under_ holds it for this board
  std::vector<Bits> unions_;           // per depth of the set search
  std::vector<int> pending_;
  std::vector<int> plates_;
  int budget_ = 0;
};

}  // namespace game::solver
