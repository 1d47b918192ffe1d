#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/input/InputManager.h"

namespace game {

InputManager* InputManager::instance = nullptr;

void InputManager::ResetTouchData() {}
void InputManager::HandleTouchInput() {}
void InputManager::SelectionHighlight(glm::vec3 touchPoint) {}
void InputManager::Awake() { instance = this; }
void InputManager::Update() {}
void InputManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
