#include "game/ui/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Plate.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/GameEvents.h"

namespace game {
namespace {

constexpr int kTutorialLevel = 1;
constexpr double kShowDelay = 0.1;
// The stack the hand points at: the second one built.
constexpr std::size_t kPointedStack = 1;
constexpr float kHandHeight = 0.5f;

bool OnTutorialLevel() {
  return LevelManager::instance &&
         LevelManager::instance->GetCurrentLevelNumber() == kTutorialLevel;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

TutorialManager* TutorialManager::instance = nullptr;

void TutorialManager::Awake() {
  instance = this;
  GameEvents::ActionStartGame.Subscribe(this, &TutorialManager::ShowTutorial);
  GameEvents::ActionGameReset.Subscribe(this, &TutorialManager::HideTutorial);
}

void TutorialManager::OnDestroy() {
  GameEvents::ActionStartGame.Unsubscribe(this, &TutorialManager::ShowTutorial);
  GameEvents::ActionGameReset.Unsubscribe(this, &TutorialManager::HideTutorial);
  if (instance == this) instance = nullptr;
}

void TutorialManager::ShowTutorial() {
  if (!OnTutorialLevel()) return;
  if (InputManager::instance) InputManager::instance->isUIEnable = true;
  StopCoroutine(showing_);
  showing_ = StartCoroutine(ShowAfterDelay());
}

void TutorialManager::HideTutorial() {
  if (showing_.IsRunning()) {
    StopCoroutine(showing_);
    // The touches it was holding back belong to the next level.
    if (InputManager::instance) InputManager::instance->isUIEnable = false;
  }
  showing_ = engine::CoroutineHandle();
  isTutorialActive_ = false;
  Show(tutorialHand, false);
  Show(tutorialText1, false);
}

engine::Co TutorialManager::ShowAfterDelay() {
  co_await engine::WaitForSeconds(kShowDelay);
  if (InputManager::instance) InputManager::instance->isUIEnable = false;
  // Content fault: level 1 must have two stacks. A hand pointing at nothing would mislead, so
  // neither the hand nor the hint comes up.
  if (!PlaceHand()) co_return;
  isTutorialActive_ = true;
  Show(tutorialHand, true);
  Show(tutorialText1, true);
}

bool TutorialManager::PlaceHand() {
  const LevelInfo* info =
      LevelManager::instance ? LevelManager::instance->levelInfo.get() : nullptr;
  Plate* pointed = info && info->allPlates.size() > kPointedStack
                       ? info->allPlates[kPointedStack].get()
                       : nullptr;
  engine::Camera* camera = engine::Camera::main();
  if (!pointed || !camera) {
    engine::Log::Warning("TutorialManager: level 1 has no second stack to point at");
    return false;
  }
  glm::vec3 world = pointed->transform()->position() + glm::vec3(0.0f, kHandHeight, 0.0f);
  handScreenPosition_ = camera->WorldToScreenPoint(world);
  if (auto* rect = tutorialHand ? tutorialHand->GetComponent<engine::RectTransform>() : nullptr) {
    rect->SetScreenPosition(glm::vec2(handScreenPosition_));
  }
  return true;
}

void TutorialManager::RemoveTutorial() {
  if (!isTutorialActive_) return;
  isTutorialActive_ = false;
  if (!OnTutorialLevel()) return;
  Show(tutorialHand, false);
  Show(tutorialText1, false);
}

}  // namespace game
