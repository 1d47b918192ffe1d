#pragma once
// The stacks a script names by number: entry i is stack i of the level as built. A stack whose
// placement stopped part-way hands its place to a new stack of the plates left behind; the entry
// then follows that new stack, so `tap i` reaches the plates still standing there. Colours and
// twin partners are remembered, so an entry can still be described once its stack has gone.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace game {
class LevelInfo;
class LevelManager;
class Plate;
class Tray;
}  // namespace game

namespace platform {

class StackBook {
 public:
  struct Entry {
    engine::Ref<game::Plate> plate;  // empty once the stack has left the board for good
    std::string color;
    int partner = -1;  // the entry of its twin, -1: none
    engine::Ref<game::Tray> tray;
    int traySlot = -1;
  };

  // Catches up with the game: a new build starts the book over; hand-overs move entries to the
  // stack now standing at their place. Cheap when nothing changed; call after every frame.
  void Refresh(const game::LevelManager* manager);

  const std::vector<Entry>& entries() const { return entries_; }
  int size() const { return static_cast<int>(entries_.size()); }
  // The stack standing for entry `index`, or nullptr (no such entry, or the stack has left).
  game::Plate* StandingAt(int index) const;
  // A stack that stands on the board for its entry: neither played nor gone.
  bool IsOnBoard(int index) const;

 private:
  void StartOver(const game::LevelInfo& info);
  void FollowHandOvers(const game::LevelInfo& info);
  void Remember();

  std::weak_ptr<const game::LevelInfo> build_;
  std::vector<Entry> entries_;
};

}  // namespace platform
