#include "platform/app/ScreenFit.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/level/LevelManager.h"
#include "game/presentation/BoardFraming.h"
#include "game/presentation/CameraResponsiveness.h"
#include "game/presentation/SafeAreaHandler.h"
#include "game/scene/GameScene.h"

namespace platform {

void ScreenFit::Remember(const game::GameSceneRefs& refs) {
  if (!refs.camera || !refs.cameraResponsiveness) return;
  cameraPosition_ = refs.camera->transform()->position();
  orthographicSize_ = refs.camera->orthographicSize;
  fieldOfView_ = refs.camera->fieldOfView;
  if (auto* board = refs.cameraResponsiveness->gameContents.get())
    boardPosition_ = board->position();
  if (refs.levelManager && refs.levelManager->targetPosition2)
    waitingAnchor_ = refs.levelManager->targetPosition2->position();
  remembered_ = true;
}

void ScreenFit::Apply(game::GameSceneRefs& refs, const ScreenChange& change) {
  engine::Screen::Set(change.width, change.height);
  if (change.safeArea) engine::Screen::SetSafeArea(*change.safeArea);
  if (refs.camera) {
    auto& scene = refs.camera->gameObject()->scene();
    if (auto* handler = scene.FindObjectOfType<game::SafeAreaHandler>(true)) handler->Apply();
  }
  game::CameraResponsiveness* fit = refs.cameraResponsiveness;
  if (!remembered_ || !fit || !refs.camera) return;
  // The fitting starts from the base view; the level's framing is made again once it has run.
  if (refs.boardFraming) refs.boardFraming->Unframe();
  // The board stands at the level manager's base minus the level's own shift (large boards sit
  // further back); only the base follows the fitting.
  engine::Transform* board = fit->gameContents.get();
  game::LevelManager* levels = refs.levelManager;
  glm::vec3 levelShift{0.0f};
  if (board && levels) levelShift = board->position() - levels->initGameContentsPosition;

  refs.camera->transform()->SetPosition(cameraPosition_);
  refs.camera->orthographicSize = orthographicSize_;
  refs.camera->fieldOfView = fieldOfView_;
  if (board) board->SetPosition(boardPosition_);
  if (refs.camera->orthographic) {
    fit->SetOrthographicCamera();
  } else {
    fit->SetPerspectiveCamera();
  }
  if (board && levels) {
    levels->initGameContentsPosition = board->position();
    board->SetPosition(board->position() + levelShift);
  }
  // On a wide screen the next target waits at the left edge of the view, wherever that now is.
  if (levels && levels->targetPosition2) {
    levels->targetPosition2->SetPosition(waitingAnchor_);
    fit->SetXOffsetForWideDevice(levels->targetPosition2.get());
  }
  if (refs.boardFraming) refs.boardFraming->FrameBoard();
}

}  // namespace platform
