/*
 * Drives one panel through two scale tweens and passes input between board and interface as it
 * goes. OnEnable starts the opening, which ends in the callbacks; ClosePanel shrinks the panel and
 * ends by hiding parentPanel, which in turn runs OnDisable when this component sits on that
 * object. isClosing_ is raised by ClosePanel and lowered by OnEnable and OnDisable.
 */
#include "game/presentation/PanelAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/input/InputManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

constexpr double kOpenDuration = 0.3;
constexpr double kCloseDuration = 0.3;

void SetBoardInput(bool on) {
  if (!InputManager::instance) return;
  InputManager::instance->isClickEnable = on;
  InputManager::instance->isUIEnable = !on;
}

}  // namespace

void PanelAnimation::OnEnable() {
  isClosing_ = false;
  if (UIManager::instance) {
    engine::GameObject* settings = UIManager::instance->settingsPanel.get();
    if (settings && settings->activeSelf() && settings != parentPanel.get())
      settings->SetActive(false);
  }
  // Comes after the settings panel is hidden: if that panel carries this component too, its
  // OnDisable has just switched board input on.
  SetBoardInput(false);
  engine::Transform* scaled = panel.get();
  // Without a part to scale nothing animates, and the open callbacks do not run.
  if (!scaled) return;
  engine::Tweens::KillTarget(scaled);
  scaled->SetLocalScale(glm::vec3(0.0f));
  glm::vec3 to = UIManager::instance ? UIManager::instance->panelScale : glm::vec3(1.0f);
  engine::Ref<PanelAnimation> self(this);
  engine::Tweens::Scale(scaled, to, kOpenDuration).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (self) self->InvokeOpenCallbacks();
  });
}

void PanelAnimation::ClosePanel() {
  isClosing_ = true;
  engine::Ref<PanelAnimation> self(this);
  auto finish = [self] {
    if (!self) return;
    SetBoardInput(true);
    if (self->parentPanel) self->parentPanel->SetActive(false);
  };
  engine::Transform* scaled = panel.get();
  if (!scaled) {
    finish();
    return;
  }
  engine::Tweens::KillTarget(scaled);
  scaled->SetLocalScale(glm::vec3(1.0f));
  engine::Tweens::Scale(scaled, glm::vec3(0.0f), kCloseDuration)
      .SetEase(engine::Ease::InBack)
      .SetUpdate(true)
      .OnComplete(finish);
}

void PanelAnimation::OnDisable() {
  isClosing_ = false;
  if (panel) engine::Tweens::KillTarget(panel.get());
  SetBoardInput(true);
}

void PanelAnimation::InvokeOpenCallbacks() {
  // A copy: a callback may rebind the list or hide the panel.
  auto callbacks = onPanelOpenCallback;
  for (auto& callback : callbacks) {
    if (callback) callback();
  }
}

}  // namespace game
