#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/level/LevelManager.h"

namespace game {

LevelManager* LevelManager::instance = nullptr;

int LevelManager::GetCurrentLevelNumber() const { return 0; }
int LevelManager::GetCurrentLevelNumberWithoutHardCount() const { return 0; }
std::string LevelManager::GetCurrentLevelString() const { return {}; }
int LevelManager::GetHighestLevelNumber() const { return 0; }
void LevelManager::UpdateLevelNumber() {}
int LevelManager::GetUnlockedDocksCount() const {
  if (currentLevelNumber < dockUnlockLevel1) return 3;
  return currentLevelNumber >= dockUnlockLevel2 + 1 ? 5 : 4;
}
void LevelManager::ReloadLevel() {}
void LevelManager::LoadNewLevel() {}
void LevelManager::SkipLevel() {}
void LevelManager::PlayHardLevel() {}
void LevelManager::CheckForGrayLayer(bool checkAllLayer, int checkIdx) {}
void LevelManager::RemovePlate(Plate* plate) {}
void LevelManager::RemoveTray(Tray* tray) {}
void LevelManager::CheckIfAdjacent(Tray* mysteryTray, Tray* tray) {}
void LevelManager::RemoveItems() {}
void LevelManager::ShowTrayBase() {}
void LevelManager::Awake() { instance = this; }
void LevelManager::Start() {}
void LevelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
void LevelManager::InitAllData() {}
void LevelManager::LoadContents() {}
bool LevelManager::LoadLevel() { return false; }
void LevelManager::MarkHardLevel(const std::string& recordName) {}
engine::Co LevelManager::DelayBeforeInit(float dt) { co_return; }
engine::Co LevelManager::DelayedCall() { co_return; }
engine::Co LevelManager::CheckWithDelay(float dt, bool checkAllLayer, int checkIdx) { co_return; }
bool LevelManager::ReadLevelRecord(ProcessedLevelData& out) { return false; }

}  // namespace game
