/*
 * Follows a game from two sides: records drive a small state machine for the attempt, and each
 * frame's board is compared with the plates and targets counted at its start. A start record only
 * marks the attempt as pending; the next AfterFrame takes the snapshot and checks places from that
 * same frame, until a reset or another start stops it. Both sides share the clock and the list of
 * violations, which gathers text instead of throwing, so a game plays on after a failure.
 */
#include "tests/soak/PlayInvariants.h"

#include <set>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "platform/headless/HeadlessGame.h"

namespace soak {
namespace {

using game::SinglePlate;

// How many places claim one plate.
struct Claims {
  int stacks = 0;
  int docks = 0;
  int targets = 0;
};

std::string Name(const SinglePlate* plate) {
  std::ostringstream text;
  // The address tells apart plates that share a colour and an object name.
  text << game::ColorTypeName(plate->color) << " plate '" << plate->gameObject()->name << "' ("
       << static_cast<const void*>(plate) << ")";
  return text.str();
}

}  // namespace

PlayInvariants::PlayInvariants(const game::ProcessedLevelData& level) {
  for (const game::PlateInfo& stack : level.allPlates)
    platesPerColour_[stack.color] += stack.stackSize;
  // What one target takes when full: a stackSize of 4 and a matchQuantity of 3 give 12 plates.
  platesPerTarget_ = level.stackSize * level.matchQuantity;
}

void PlayInvariants::Violation(const std::string& what) {
  if (violations_.size() >= 8) return;  // the first few tell the story
  std::ostringstream text;
  text << "t=" << time_ << " frame " << frames_ << ": " << what;
  violations_.push_back(text.str());
}

void PlayInvariants::OnRecord(const engine::Json& record) {
  // A record without a numeric time keeps the last one known, so its violation is still placed
  // roughly.
  if (record.contains("t") && record["t"].is_number()) time_ = record["t"].get<double>();
  const std::string type = record.value("type", "");
  if (type == "log") {
    const std::string level = record.value("level", "");
    const std::string text = record.value("text", "");
    // rfind from position 0 can match only at the start, so a warning that merely contains "sim: "
    // further on still counts.
    if ((level == "warning" || level == "error") && text.rfind("sim: ", 0) != 0)
      Violation("logged " + level + ": " + text);
    return;
  }
  if (type != "event") return;
  const std::string name = record.value("name", "");
  if (name == "ActionStartGame") {
    // The game is not at hand here, so the snapshot waits for AfterFrame. Until then inAttempt_ is
    // false, which keeps the previous board's lists from being checked against the new one.
    attemptPending_ = true;
    inAttempt_ = false;
    endings_ = 0;
    won_ = false;
  } else if (name == "ActionGameReset") {
    // Clearing the pending flag too drops a start that is followed by a reset before any frame.
    inAttempt_ = attemptPending_ = false;
  } else if (name == "ActionGameWin" || name == "ActionGameLose") {
    ++endings_;
    // Win then lose reports the first message; lose then win reports the second, as won_ is still
    // false when the win is examined.
    if (won_) {
      Violation(name + " after the level was won");
    } else if (endings_ > 1) {
      Violation(name + " after the level had already ended in this attempt");
    }
    // Set after the checks, or the first win would be reported against itself.
    if (name == "ActionGameWin") won_ = true;
  }
}

void PlayInvariants::StartAttempt(platform::HeadlessGame& game) {
  // Cleared before anything can return early, so a missing controller is reported once per attempt
  // and not on every frame.
  attemptPending_ = false;
  inAttempt_ = true;
  targets_.clear();
  plates_.clear();
  game::CoreGameplay* core = game.refs().coreGameplay;
  if (!core) return Violation("no gameplay controller");
  for (const auto& target : core->allTargets()) {
    // The colour is copied beside the reference because it is still needed for the final tally
    // once the target itself is gone.
    if (target) targets_.emplace_back(target, target->color);
  }
  std::map<game::ColorType, int> built;
  for (const auto& stack : core->platesInLevel()) {
    if (!stack) continue;
    for (const auto& plate : stack->singlePlates) {
      if (!plate) continue;
      plates_.push_back(plate);
      ++built[plate->color];
    }
  }
  // Comparing whole maps catches a colour that is short, in excess, absent or not in the level at
  // all.
  if (built != platesPerColour_) Violation("the board as built does not hold the level's plates");
}

void PlayInvariants::AfterFrame(platform::HeadlessGame& game) {
  ++frames_;
  time_ = game.scene().clock().time;
  if (attemptPending_) StartAttempt(game);
  if (inAttempt_) CheckPlaces(game);
}

void PlayInvariants::CheckPlaces(platform::HeadlessGame& game) {
  if (!game.refs().coreGameplay) return;
  game::CoreGameplay& core = *game.refs().coreGameplay;
  std::map<const SinglePlate*, Claims> claims;
  std::map<game::ColorType, int> live;
  for (const auto& ref : plates_) {
    if (SinglePlate* plate = ref.get()) {
      // Naming the key inserts a zero count, so a plate that no place claims is still visited in
      // the tally below.
      claims[plate];
      ++live[plate->color];
    }
  }
  // A place of this board holding a plate it was not built with.
  const auto claim = [&](SinglePlate* plate, const char* where) -> Claims* {
    auto it = claims.find(plate);
    if (it != claims.end()) return &it->second;
    Violation(Name(plate) + ", not of the board as built, is " + where);
    return nullptr;
  };

  // Unsent plates stand on the stacks still on the board.
  for (const auto& stackRef : core.platesInLevel()) {
    if (!stackRef) continue;
    for (const auto& ref : stackRef->singlePlates) {
      auto it = claims.find(ref.get());
      // A sent plate may still be listed by its stack; counting it here would make it seem to be
      // in two places once a dock or target holds it. An emptied reference gives null, which is
      // not a key, and is passed over.
      if (it != claims.end() && !it->first->isSent) ++it->second.stacks;
    }
  }

  for (const auto& dockRef : core.docks) {
    game::Docks* dock = dockRef.get();
    if (!dock) continue;
    int held = 0;
    for (const auto& placeRef : dock->singleDockSlots) {
      game::SingleDockSlot* place = placeRef.get();
      if (!place) continue;
      SinglePlate* plate = place->singlePlate.get();
      if (place->isEmpty != (plate == nullptr))
        Violation("a dock place's isEmpty disagrees with the plate it holds");
      if (!plate) continue;
      ++held;
      if (Claims* c = claim(plate, "in a dock place")) ++c->docks;
      if (plate->color != dock->color) {
        Violation(Name(plate) + " in a " + game::ColorTypeName(dock->color) + " dock");
      }
    }
    // The two tests must agree: NoColor with 0 plates passes, while a coloured dock with 0 plates
    // or a NoColor dock with 1 is reported.
    if ((dock->color == game::ColorType::NoColor) != (held == 0)) {
      Violation(std::string("a dock of colour ") + game::ColorTypeName(dock->color) + " holds " +
                std::to_string(held) + " plates");
    }
  }

  int reservedInFlight = 0;
  for (const auto& [targetRef, colour] : targets_) {
    game::Target* target = targetRef.get();
    if (!target) continue;
    std::set<const SinglePlate*> seen;
    for (const auto& ref : target->collectedPlates) {
      SinglePlate* plate = ref.get();
      if (!plate) continue;
      // A repeated plate also raises its target count twice, so it is reported again below as
      // being in 2 places.
      if (!seen.insert(plate).second) Violation(Name(plate) + " collected twice by one target");
      if (Claims* c = claim(plate, "on a target")) ++c->targets;
      if (plate->color != target->color) {
        Violation(Name(plate) + " on a " + game::ColorTypeName(target->color) + " target");
      }
    }
    int taken = 0;
    for (const auto& slot : target->slots) {
      // Taken slots include those whose plate has not arrived yet, so they may exceed the
      // collected plates but not fall short of them.
      if (slot && !slot->isEmpty) ++taken;
    }
    const int collected = static_cast<int>(seen.size());
    if (collected > platesPerTarget_ || taken > platesPerTarget_) {
      Violation("a target holds " + std::to_string(collected) + " plates and " +
                std::to_string(taken) + " taken slots, above " + std::to_string(platesPerTarget_));
    }
    if (taken < collected) Violation("a target collected more plates than it has taken slots");
    // With 12 slots taken and 9 plates collected, 3 are expected in flight. The floor of 0 stops
    // one faulty target from cancelling the reservations of another.
    reservedInFlight += std::max(0, taken - collected);
  }

  int inFlight = 0;
  for (const auto& [plate, claim] : claims) {
    const int places = claim.stacks + claim.docks + claim.targets;
    if (places > 1) {
      Violation(Name(plate) + " is in " + std::to_string(places) + " places (stacks " +
                std::to_string(claim.stacks) + ", docks " + std::to_string(claim.docks) +
                ", targets " + std::to_string(claim.targets) + ")");
    } else if (places == 0 && !plate->isSent) {
      Violation(Name(plate) + " is in no place and was never sent");
    } else if (places == 0) {
      ++inFlight;
    }
  }
  // Only the totals are compared, so this does not tell which target a flying plate is bound for.
  if (inFlight != reservedInFlight) {
    Violation(std::to_string(inFlight) + " sent plates are in no place, but targets hold " +
              std::to_string(reservedInFlight) + " slots for plates still flying to them");
  }

  std::map<game::ColorType, int> gone;
  for (const auto& [target, colour] : targets_) {
    // A target that no longer exists is taken to have left full. With 24 plates of a colour and
    // two targets of 12, one target gone means 12 plates must remain live.
    if (!target) gone[colour] += platesPerTarget_;
  }
  for (const auto& [colour, total] : platesPerColour_) {
    if (live[colour] + gone[colour] != total) {
      Violation(std::string(game::ColorTypeName(colour)) + ": " + std::to_string(live[colour]) +
                " plates in the game and " + std::to_string(gone[colour]) +
                " left with full targets, of " + std::to_string(total));
    }
  }
}

}  // namespace soak
