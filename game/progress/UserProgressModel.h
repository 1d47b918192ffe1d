#pragma once
// The player's progress: level counters, tutorial counter, per-level results and the milestones
// already shown. One process-wide record, loaded from the key-value store on first use and written
// back whole, and flushed, after every change. Nothing is written until the first change.
//
// Stored under UserProfileConstant::KeyUserProgress as compact JSON, keys in field order:
//   {"_currentLevel":1,"_currentLevelWithoutHardCount":1,"_tutorialProgress":100,
//    "_levelProgressList":[],"_mysteryPlateUnlocked":false,"_mysteryTrayUnlocked":false,
//    "_twinPlateUnlocked":false}
//
// Stored text that is not a valid record (not JSON, a wrong type, a value out of range, a level
// counter outside 1 to kMaxLevelCounter) or an entry that is not text is not overwritten
// silently: it is moved to "UserProgressData.corrupt" (or ".corrupt.2", ... when that is taken)
// and flushed, an error is logged, and the defaults apply. Keys missing from otherwise valid text
// keep their defaults.
//
// A save never lowers a level counter the store holds (see SaveLocal).
//
// The level counters never leave 1 to kMaxLevelCounter: an addition that would is logged and
// stops at the bound, so a counter can neither overflow nor turn negative.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/storage/Json.h"
#include "game/progress/LevelProgress.h"

namespace game {

class UserProgressModel {
 public:
  // The record, created and loaded on the first call.
  static UserProgressModel& Instance();
  // Drops the record so that the next Instance() loads again from the store. For tests only: at
  // run time the record lives until the process ends.
  static void ResetForTests();

  // Far beyond any player's level and far enough below the int32 limit that no addition of the
  // game's can reach it.
  static constexpr std::int32_t kMaxLevelCounter = 1'000'000'000;

  std::int32_t CurrentLevel() const { return _currentLevel; }
  std::int32_t CurrentLevelWithoutHardCount() const { return _currentLevelWithoutHardCount; }
  std::int32_t TutorialProgress() const { return _tutorialProgress; }
  // The live list, not a copy.
  const std::vector<LevelProgress>& LevelProgressList() const { return _levelProgressList; }
  bool MysteryPlateUnlocked() const { return _mysteryPlateUnlocked; }
  bool MysteryTrayUnlocked() const { return _mysteryTrayUnlocked; }
  bool TwinPlateUnlocked() const { return _twinPlateUnlocked; }

  // Each of these changes the record and saves it.
  void SetLevel(int level);
  void UpdateLevel(int level);                  // adds `level` to the counter
  void UpdateLevelWithoutHardCount(int level);  // adds `level` to the counter
  // Adds to both counters and saves them in one flush, so that a kill can never store one
  // without the other (the shown level number would stay one off for good).
  void UpdateLevels(int level, int levelWithoutHardCount);
  void SetTutorialProgress(int _count);
  void SetMysteryPlateUnlocked();
  void SetMysteryTrayUnlocked();
  void SetTwinPlateUnlocked();
  void AddLevelProgress(LevelProgress levelProgress);
  // Replaces the element at `levelIndex` when there is one; otherwise appends (it does not pad the
  // list up to `levelIndex`). A negative index names no element: it is logged and changes nothing.
  void UpdateLevelProgress(int levelIndex, LevelProgress levelProgress);

 private:
  void Load();
  static std::optional<UserProgressModel> LoadFromCache();
  // Writes the record and flushes it, keeping the higher of each level counter and the one the
  // store holds now (read afresh, FindFlushedString): another instance on the same storage, a
  // second tab or program, may have won levels since this one loaded, and a write must never take
  // a stored level counter back. Only the counters merge; the rest is this instance's record. The
  // record in memory keeps its own counters, so this instance's next win still counts from the
  // level it is playing. A stored record that cannot be read is simply replaced.
  void SaveLocal() const;

  // "" when both level counters are within their bounds, else what is wrong with the first.
  std::string CounterProblem() const;
  static std::int32_t AddToCounter(const char* name, std::int32_t counter, int level);

  static inline std::unique_ptr<UserProgressModel> instance;

  std::int32_t _currentLevel = 1;
  std::int32_t _currentLevelWithoutHardCount = 1;
  std::int32_t _tutorialProgress = 100;
  std::vector<LevelProgress> _levelProgressList;
  bool _mysteryPlateUnlocked = false;
  bool _mysteryTrayUnlocked = false;
  bool _twinPlateUnlocked = false;

 public:
  // Declared after the fields it names; the stored key order.
  static constexpr auto kFields = std::make_tuple(
      engine::Field("_currentLevel", &UserProgressModel::_currentLevel),
      engine::Field("_currentLevelWithoutHardCount",
                    &UserProgressModel::_currentLevelWithoutHardCount),
      engine::Field("_tutorialProgress", &UserProgressModel::_tutorialProgress),
      engine::Field("_levelProgressList", &UserProgressModel::_levelProgressList),
      engine::Field("_mysteryPlateUnlocked", &UserProgressModel::_mysteryPlateUnlocked),
      engine::Field("_mysteryTrayUnlocked", &UserProgressModel::_mysteryTrayUnlocked),
      engine::Field("_twinPlateUnlocked", &UserProgressModel::_twinPlateUnlocked));
};

}  // namespace game
