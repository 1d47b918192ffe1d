/*
 * Relays application events to the managers held in GameSceneRefs. Each pointer is checked first,
 * so a scene without that manager skips the call, or answers false for the tapping hand.
 */
#include "game/scene/GameLife.h"

#include "engine/services/Services.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundNames.h"
#include "game/notifications/NotificationController.h"
#include "game/scene/GameScene.h"
#include "game/ui/TutorialManager.h"

namespace game {

void StartMusic(GameSceneRefs& refs) {
  if (refs.audioManager) refs.audioManager->PlayBGM(SoundNames::BGM, 0.5f);
}

void FocusChanged(GameSceneRefs& refs, bool focused) {
  if (refs.notificationController) refs.notificationController->OnApplicationFocus(focused);
}

void QuitAsked(GameSceneRefs& refs) {
  // Quit is called here only when there is no controller; otherwise the request goes to the
  // controller alone.
  if (refs.notificationController) {
    refs.notificationController->SetNotificationOnApplicationQuit();
  } else {
    engine::Services::Application().Quit();
  }
}

bool HandTapping(const GameSceneRefs& refs) {
  return refs.tutorialManager && refs.tutorialManager->isHandTapping();
}

}  // namespace game
