#include "game/progress/UserProgressModel.h"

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
  for (int n = 2;; ++n) {
    std::string key = base + "." + std::to_string(n);
    if (!store.HasKey(key)) return key;
  }
}

// Copies the unreadable entry aside, flushed, and reports where it went.
void KeepCorruptEntry(engine::KeyValueStore& store, const std::string& problem) {
  const std::string key = UserProfileConstant::KeyUserProgress;
  std::string aside = FreeCorruptKey(store);
  if (auto text = store.FindString(key)) {
    store.SetString(aside, *text);
  } else if (auto number = store.FindInt(key)) {
    store.SetInt(aside, *number);
  }
  store.Flush();
  engine::Log::Error("progress: " + key + " could not be read (" + problem + "); kept it under " +
                     aside + " and started from the defaults");
}

}  // namespace

UserProgressModel& UserProgressModel::Instance() {
  if (!instance) {
    instance = std::make_unique<UserProgressModel>();
    instance->Load();
  }
  return *instance;
}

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
    if (store.HasKey(key)) KeepCorruptEntry(store, "it holds an integer, not text");
    return std::nullopt;
  }
  if (text->empty()) return std::nullopt;
  UserProgressModel record;
  engine::JsonReadResult result =
      engine::TryFromJsonText(*text, record, {key, engine::MissingKeys::KeepDefault});
  if (!result) {
    KeepCorruptEntry(store, result.error);
    return std::nullopt;
  }
  return record;
}

void UserProgressModel::SaveLocal() const {
  engine::KeyValueStore& store = engine::Storage::Prefs();
  store.SetString(UserProfileConstant::KeyUserProgress, engine::ToJsonText(*this));
  store.Flush();
}

void UserProgressModel::SetLevel(int level) {
  _currentLevel = level;
  SaveLocal();
}

void UserProgressModel::UpdateLevel(int level) {
  _currentLevel += level;
  SaveLocal();
}

void UserProgressModel::UpdateLevelWithoutHardCount(int level) {
  _currentLevelWithoutHardCount += level;
  SaveLocal();
}

void UserProgressModel::SetTutorialProgress(int _count) {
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
  _levelProgressList.push_back(levelProgress);
  SaveLocal();
}

void UserProgressModel::UpdateLevelProgress(int levelIndex, LevelProgress levelProgress) {
  if (levelIndex < 0) {
    engine::Log::Error("progress: UpdateLevelProgress with negative index " +
                       std::to_string(levelIndex) + " ignored");
    return;
  }
  if (static_cast<std::size_t>(levelIndex) < _levelProgressList.size()) {
    _levelProgressList[static_cast<std::size_t>(levelIndex)] = levelProgress;
  } else {
    AddLevelProgress(levelProgress);
  }
  SaveLocal();
}

}  // namespace game
