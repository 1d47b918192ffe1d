/*
 * Chooses the level file for the next build and runs the steps around that build. InitAllData is
 * the common path: it resets the flags, reads the stored counters, chooses a file unless this is a
 * replay, builds, hands the level to the gameplay controller and updates the labels. Replay and
 * skip reach it through short coroutines and share one pending flag, while LoadNewLevel calls it
 * directly.
 */
#include "game/level/LevelManager.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/services/Services.h"
#include "engine/storage/Json.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/content/BoardRules.h"
#include "game/content/ColorType.h"
#include "game/content/LevelFiles.h"
#include "game/content/StringKeys.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Target.h"
#include "game/input/InputManager.h"
#include "game/level/SaveJson.h"
#include "game/presentation/CameraResponsiveness.h"
#include "game/presentation/VisualLayer.h"
#include "game/progress/UserProgressModel.h"
#include "game/ui/GameEvents.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UIManager.h"

// Which level file the next build takes, and the numbers shown and stored for it.

namespace game {
namespace {

bool Contains(const std::string& text, char c) { return text.find(c) != std::string::npos; }

}  // namespace

// ---- level choice and numbering -------------------------------------------------------------

int LevelManager::GetCurrentLevelNumber() const {
  return std::max(1, static_cast<int>(UserProgressModel::Instance().CurrentLevel()));
}

int LevelManager::GetCurrentLevelNumberWithoutHardCount() const {
  return std::max(1,
                  static_cast<int>(UserProgressModel::Instance().CurrentLevelWithoutHardCount()));
}

int LevelManager::GetHighestLevelNumber() const {
  return allPrefabs ? static_cast<int>(allPrefabs->processedLevelDataFiles.size()) : 0;
}

std::string LevelManager::GetCurrentLevelString() const {
  const int n = currentLevelNumberWithoutBonus;
  if (n <= 30 && Contains(currentLevelName, 'a')) return std::to_string(n) + "a";
  return std::to_string(n);
}

void LevelManager::UpdateLevelNumber() {
  UserProgressModel& progress = UserProgressModel::Instance();
  progress.UpdateLevels(1, isHardLevel ? 0 : 1);
}

int LevelManager::GetUnlockedDocksCount() const {
  const int level = currentLevelNumber;
  // With the default limits 4 and 8, levels 1 to 3 give 3 docks, 4 to 8 give 4, and 9 onwards give
  // 5.
  if (level < dockUnlockLevel1) return 3;
  if (level >= dockUnlockLevel2 + 1) return 5;
  return 4;
}

void LevelManager::InitAllData() {
  isLevelWon_ = false;
  isHardLevel = false;
  lastLoadError_.clear();
  currentLevelNumber = GetCurrentLevelNumber();
  currentLevelNumberWithoutBonus = GetCurrentLevelNumberWithoutHardCount();
  const int fileCount = GetHighestLevelNumber();
  // With 50 files, level 50 still plays its own file and level 51 is the first to be drawn.
  isRecycled = currentLevelNumber > fileCount;

  // A replay rebuilds the snapshot of the file built last and makes no choice, so the file the
  // next draw avoids stays the one the player has just played.
  if (!replayGame) ChooseLevelFile(fileCount);

  // The build sets the level's name and hard flag, which LoadContents reads to pick the label, the
  // panel and the analytics text, so it has to come first.
  levelBuilt_ = LoadLevel();
  if (levelBuilt_ && CoreGameplay::instance) CoreGameplay::instance->StartGame(levelInfo);
  LoadContents();
  if (levelBuilt_) {
    StartCoroutine(CheckWithDelay(0.1f, true, 0));
    GameEvents::FireEventStartGameAction();
  }
  // Good for one build only, even a failed one; the next build chooses a file again unless
  // ReloadLevel asks otherwise.
  replayGame = false;
}

void LevelManager::ChooseLevelFile(int fileCount) {
  int chosen = currentLevelNumber;
  if (isRecycled) {
    chosen = engine::Random::Range(recycledMinLevel, fileCount);
    // A repeated draw moves on by one file, or back by one at the end: with 50 files, 20 after 20
    // becomes 21, and 50 after 50 becomes 49.
    if (chosen == lastLevel) {
      if (chosen + 1 <= fileCount) {
        chosen = chosen + 1;
      } else if (chosen - 1 >= 1) {
        chosen = chosen - 1;
      }  // else a single file: there is no other, so it is played again
    }
  }
  currentLevelNumberCycled = chosen;
  lastLevel = chosen;
  if (loadProcessedData) {
    const int listLength = static_cast<int>(LevelList().levels.size());
    if (listLength > 0) {
      // Maps the level to 1..listLength. With 10 entries, level 10 leaves 0 and so takes entry 10,
      // and level 11 takes entry 1.
      const int m = currentLevelNumber % listLength;
      currentLevelNumberCycled = m == 0 ? listLength : m;
    } else {
      ReportContentError(allPrefabs ? allPrefabs->levelDataJson.name +
                                          ": the level list is empty; cycling over it is off"
                                    : "no catalogue: cycling over the level list is off");
    }
  }
}

void LevelManager::MarkHardLevel(const std::string& recordName) {
  currentLevelName = recordName;
  if (Contains(recordName, 'a')) {
    currentLevelName = std::to_string(currentLevelNumber) + "a";
    // A recycled level keeps the letter in its name but plays as an ordinary one: no hard panel
    // appears, and finishing it advances the shown counter as well.
    if (!isRecycled) isHardLevel = true;
  }
}

void LevelManager::LoadContents() {
  SetLocalizedText(levelText.get(), keys::kLevelLabel,
                   std::to_string(currentLevelNumberWithoutBonus));
  if (isHardLevel) {
    if (levelTextHolder) levelTextHolder->SetActive(false);
    if (hardLevelTextHolder) hardLevelTextHolder->SetActive(true);
    if (UIManager::instance) UIManager::instance->EnableHardLevelPanel();
    return;  // PlayHardLevel reports the start once the player takes the challenge
  }
  if (levelTextHolder) levelTextHolder->SetActive(true);
  if (hardLevelTextHolder) hardLevelTextHolder->SetActive(false);
  if (UIManager::instance) UIManager::instance->DisableHardLevelPanel();
  if (levelBuilt_) engine::Services::Analytics().ReportLevelStart(GetCurrentLevelString());
}

void LevelManager::PlayHardLevel() {
  engine::Services::Analytics().ReportLevelStart(GetCurrentLevelString());
}

void LevelManager::ReloadLevel() {
  if (!CanLeaveLevel()) return;
  // One build at a time: a second one would put a second board over the first, which no list
  // would know of, and a second skip would count the level twice. The first request wins.
  if (buildPending_) return;
  buildPending_ = true;
  // Set only after both guards, because InitAllData reads it later: a refused request must not
  // turn a waiting skip into a replay.
  replayGame = true;
  if (CoreGameplay::instance && CoreGameplay::instance->isGameOver)
    CoreGameplay::instance->ClearAllData();
  StartCoroutine(DelayBeforeInit(0.01f));
}

engine::Co LevelManager::DelayBeforeInit(float dt) {
  co_await engine::WaitForSeconds(dt);
  buildPending_ = false;
  InitAllData();
}

void LevelManager::LoadNewLevel() { InitAllData(); }

void LevelManager::SkipLevel() {
  if (!CanLeaveLevel()) return;
  if (buildPending_) return;  // as in ReloadLevel
  buildPending_ = true;
  // Tweens are finished before the board is cleared, so none keeps running on objects that the
  // clearing removes.
  engine::Tweens::CompleteAll(false);
  if (CoreGameplay::instance) CoreGameplay::instance->ClearAllData();
  StartCoroutine(DelayedCall());
}

engine::Co LevelManager::DelayedCall() {
  co_await engine::WaitForSeconds(0.1);
  buildPending_ = false;
  // Runs before InitAllData for two reasons: the build reads the advanced counters, and
  // isHardLevel still describes the skipped level until InitAllData resets it.
  UpdateLevelNumber();
  InitAllData();
}

void LevelManager::ReportContentError(const std::string& text) {
  // Each report replaces the one before, so after a build with several problems the member holds
  // the last one, while the log has them all.
  lastLoadError_ = "Levels: " + text;
  engine::Log::Error(lastLoadError_);
}

}  // namespace game
