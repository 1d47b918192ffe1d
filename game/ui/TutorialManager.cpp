#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/ui/TutorialManager.h"

namespace game {

TutorialManager* TutorialManager::instance = nullptr;

void TutorialManager::ShowTutorial() {}
void TutorialManager::RemoveTutorial() {}
void TutorialManager::Awake() { instance = this; }
void TutorialManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
engine::Co TutorialManager::ShowAfterDelay() { co_return; }

}  // namespace game
