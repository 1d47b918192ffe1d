/*
 * Keeps one process-wide progress record in memory and mirrors it to the key-value store. The
 * first Instance() call loads it: the stored text is parsed and its counters are checked, and an
 * entry that fails is moved aside under a free key so that the defaults apply. Each setter changes
 * the fields in memory first and then calls SaveLocal, which merges the two level counters with
 * the stored ones, writes the whole record and flushes. Counter changes go through AddToCounter,
 * which holds them to the same bounds CounterProblem checks on the next load.
 */
#include "game/progress/UserProgressModel.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progress/UserProfileConstant.h"

namespace game {
namespace {

// A key no earlier corrupt copy uses, so that keeping one never overwrites another.
std::string FreeCorruptKey(engine::KeyValueStore& store) {
  std::string base = std::string(UserProfileConstant::KeyUserProgress) + ".corrupt";
  if (!store.HasKey(base)) return base;
  // The name without a number counts as the first copy, so numbering starts at 2: with ".corrupt"
  // and ".corrupt.2" taken, the result ends in ".corrupt.3".
  for (int n = 2;; ++n) {
    std::string key = base + "." + std::to_string(n);
    if (!store.HasKey(key)) return key;
  }
}

// Moves the unreadable entry aside, flushed, and reports where it went. Moved, not copied: a copy
// left the entry in place, so every later launch found it unreadable again and kept another
// identical copy. The move is one flush, so a kill leaves either the entry or its copy.
void KeepCorruptEntry(engine::KeyValueStore& store, const std::string& problem) {
  const std::string key = UserProfileConstant::KeyUserProgress;
  std::string aside = FreeCorruptKey(store);
  store.RenameKey(key, aside);
  store.Flush();
  engine::Log::Error("progress: " + key + " could not be read (" + problem + "); kept it under " +
                     aside + " and started from the defaults");
}

}  // namespace

UserProgressModel& UserProgressModel::Instance() {
  if (!instance) {
    instance = std::make_unique<UserProgressModel>();
    // Runs once for each record created; after ResetForTests the pointer is empty, so this branch
    // is taken again.
    instance->Load();
  }
  return *instance;
}

// Destroys the object, so a reference obtained from Instance() earlier must not be used after this
// call.
void UserProgressModel::ResetForTests() { instance.reset(); }

void UserProgressModel::Load() {
  if (std::optional<UserProgressModel> stored = LoadFromCache()) {
    *this = std::move(*stored);
  } else {
    *this = UserProgressModel();
  }
}

std::optional<UserProgressModel> UserProgressModel::LoadFromCache() {
  engine::KeyValueStore& store = engine::Storage::Prefs();
  const std::string key = UserProfileConstant::KeyUserProgress;
  std::optional<std::string> text = store.FindString(key);
  if (!text) {
    // FindString gives nothing both for a missing key and for an entry of another kind, so the two
    // are told apart here. Only an entry that exists is moved aside; a missing key goes to the
    // defaults with nothing logged.
    if (store.FindInt(key)) {
      KeepCorruptEntry(store, "it holds an integer, not text");
    } else if (store.HasKey(key)) {
      KeepCorruptEntry(store, "it holds a value of a kind this build cannot read");
    }
    return std::nullopt;
  }
  // Empty text counts as no record: the defaults apply, with no copy kept and no error logged.
  if (text->empty()) return std::nullopt;
  UserProgressModel record;
  engine::JsonReadResult result =
      engine::TryFromJsonText(*text, record, {key, engine::MissingKeys::KeepDefault});
  if (!result) {
    KeepCorruptEntry(store, result.error);
    return std::nullopt;
  }
  // The counter bounds are checked apart from the parsing: text with a _currentLevel of 0 parses
  // but is refused here.
  if (std::string problem = record.CounterProblem(); !problem.empty()) {
    KeepCorruptEntry(store, key + ": " + problem);
    return std::nullopt;
  }
  return record;
}

void UserProgressModel::SaveLocal() const {
  engine::KeyValueStore& store = engine::Storage::Prefs();
  const std::string key = UserProfileConstant::KeyUserProgress;
  // The merge happens in a copy: with 5 in memory and 8 stored, 8 is written and CurrentLevel()
  // still gives 5.
  UserProgressModel written = *this;
  // A stored record that cannot be read has nothing to keep: this one replaces it, as before.
  if (std::optional<std::string> stored = store.FindFlushedString(key);
      stored && !stored->empty()) {
    UserProgressModel now;
    // Both tests must pass before the stored counters are compared; otherwise a stored value above
    // the bound would win the max and be written back.
    if (engine::TryFromJsonText(*stored, now, {key, engine::MissingKeys::KeepDefault}) &&
        now.CounterProblem().empty()) {
      written._currentLevel = std::max(written._currentLevel, now._currentLevel);
      written._currentLevelWithoutHardCount =
          std::max(written._currentLevelWithoutHardCount, now._currentLevelWithoutHardCount);
    }
  }
  store.SetString(key, engine::ToJsonText(written));
  store.Flush();
}

void UserProgressModel::SetLevel(int level) {
  // Starting from 0 makes the sum `level` itself, so only the bounds act: SetLevel(0) gives 1. A
  // level below the stored one changes the record in memory, while the store keeps its higher
  // counter.
  _currentLevel = AddToCounter("_currentLevel", 0, level);
  SaveLocal();
}

std::string UserProgressModel::CounterProblem() const {
  const auto check = [](const char* name, std::int32_t value) -> std::string {
    if (value >= 1 && value <= kMaxLevelCounter) return "";
    return std::string(name) + ": " + std::to_string(value) + " is outside 1 to " +
           std::to_string(kMaxLevelCounter);
  };
  std::string problem = check("_currentLevel", _currentLevel);
  return problem.empty() ? check("_currentLevelWithoutHardCount", _currentLevelWithoutHardCount)
                         : problem;
}

std::int32_t UserProgressModel::AddToCounter(const char* name, std::int32_t counter, int level) {
  // Summed in 64 bits, since a 32-bit sum could overflow before the bounds are tested. 999,999,999
  // + 5 gives 1,000,000,004 and is kept at 1,000,000,000; 3 + -10 gives -7 and is kept at 1.
  const std::int64_t sum = static_cast<std::int64_t>(counter) + level;
  if (sum >= 1 && sum <= kMaxLevelCounter) return static_cast<std::int32_t>(sum);
  const std::int32_t kept = sum < 1 ? 1 : kMaxLevelCounter;
  engine::Log::Error("progress: " + std::string(name) + " " + std::to_string(counter) + " + " +
                     std::to_string(level) + " is outside 1 to " +
                     std::to_string(kMaxLevelCounter) + "; kept at " + std::to_string(kept));
  return kept;
}

void UserProgressModel::UpdateLevel(int level) {
  _currentLevel = AddToCounter("_currentLevel", _currentLevel, level);
  SaveLocal();
}

void UserProgressModel::UpdateLevelWithoutHardCount(int level) {
  _currentLevelWithoutHardCount =
      AddToCounter("_currentLevelWithoutHardCount", _currentLevelWithoutHardCount, level);
  SaveLocal();
}

void UserProgressModel::UpdateLevels(int level, int levelWithoutHardCount) {
  _currentLevelWithoutHardCount = AddToCounter(
      "_currentLevelWithoutHardCount", _currentLevelWithoutHardCount, levelWithoutHardCount);
  _currentLevel = AddToCounter("_currentLevel", _currentLevel, level);
  SaveLocal();
}

void UserProgressModel::SetTutorialProgress(int _count) {
  // Taken as given: unlike the level counters, this value has no bounds here or in CounterProblem.
  _tutorialProgress = _count;
  SaveLocal();
}

void UserProgressModel::SetMysteryPlateUnlocked() {
  _mysteryPlateUnlocked = true;
  SaveLocal();
}

void UserProgressModel::SetMysteryTrayUnlocked() {
  _mysteryTrayUnlocked = true;
  SaveLocal();
}

void UserProgressModel::SetTwinPlateUnlocked() {
  _twinPlateUnlocked = true;
  SaveLocal();
}

void UserProgressModel::AddLevelProgress(LevelProgress levelProgress) {
  // The new result's index is the size the list had before the call.
  _levelProgressList.push_back(levelProgress);
  SaveLocal();
}

void UserProgressModel::UpdateLevelProgress(int levelIndex, LevelProgress levelProgress) {
  if (levelIndex < 0) {
    engine::Log::Error("progress: UpdateLevelProgress with negative index " +
                       std::to_string(levelIndex) + " ignored");
    return;
  }
  // The cast relies on the check above, as a negative int would turn into a huge size. With 3
  // results, index 1 replaces the second one, while index 7 appends and the result lands at index
  // 3.
  if (static_cast<std::size_t>(levelIndex) < _levelProgressList.size()) {
    _levelProgressList[static_cast<std::size_t>(levelIndex)] = levelProgress;
  } else {
    AddLevelProgress(levelProgress);
  }
  SaveLocal();
}

}  // namespace game
