#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/ui/UIManager.h"

namespace game {

UIManager* UIManager::instance = nullptr;

void UIManager::SettingsButtonSound() {}
void UIManager::ShowGameWinPanel() {}
void UIManager::ShowGameLosePanel() {}
void UIManager::EnableHardLevelPanel() {}
void UIManager::DisableHardLevelPanel() {}
void UIManager::ReplayCallback() {}
void UIManager::ShowMilestonePanel() {}
void UIManager::PanelSizeAdjust() {}
void UIManager::Awake() { instance = this; }
void UIManager::Start() {}
void UIManager::Update() {}
void UIManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
engine::Co UIManager::ShowAfterDelay() { co_return; }

}  // namespace game
