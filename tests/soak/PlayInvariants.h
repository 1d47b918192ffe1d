#pragma once
// The invariants of play, checked after every frame of a game and on every record the simulator
// reports:
//   - every plate is in exactly one place: on a stack still standing, in one dock place, on one
//     target, or in flight to a target whose slot it holds; plates leave the game only with the
//     full target that collected them, or when the board is cleared;
//   - a dock holds plates of its colour only, and its colour is NoColor exactly when it is empty;
//   - a target holds at most stackSize x matchQuantity plates, each once, of its colour;
//   - a level ends at most once per attempt, and a won level stays won;
//   - nothing is logged as a warning or an error (the boards played are sound), except the
//     simulator's own notes on actions that found nothing to act on.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/storage/JsonValue.h"
#include "game/content/ColorType.h"
#include "game/content/ProcessedLevelData.h"

namespace platform {
class HeadlessGame;
}
namespace game {
class SinglePlate;
class Target;
}  // namespace game

namespace soak {

class PlayInvariants {
 public:
  explicit PlayInvariants(const game::ProcessedLevelData& level);

  // Every record the simulator emits, in order.
  void OnRecord(const engine::Json& record);
  // After every frame, once its records are out.
  void AfterFrame(platform::HeadlessGame& game);

  const std::vector<std::string>& violations() const { return violations_; }
  long frames() const { return frames_; }

 private:
  void Violation(const std::string& what);
  void StartAttempt(platform::HeadlessGame& game);
  void CheckPlaces(platform::HeadlessGame& game);

  std::map<game::ColorType, int> platesPerColour_;
  int platesPerTarget_ = 0;
  // Between a level's start and its board's clear-up.
  bool inAttempt_ = false;
  bool attemptPending_ = false;
  int endings_ = 0;
  bool won_ = false;
  // The plates and targets of the board as built: what the attempt must account for. Plates of an
  // earlier board may still be on their way out, but must hold no place on this one.
  std::vector<engine::Ref<game::SinglePlate>> plates_;
  std::vector<std::pair<engine::Ref<game::Target>, game::ColorType>> targets_;
  double time_ = 0.0;
  long frames_ = 0;
  std::vector<std::string> violations_;
};

}  // namespace soak
