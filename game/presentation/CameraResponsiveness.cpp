/*
 * Reads the canvas or screen shape, picks one fit by camera type and aspect, and writes the result
 * straight into the camera and, in the width fit, the board. Each fit scales the camera's present
 * values, so running one again multiplies its effect instead of starting from the scene's setup.
 * The waiting target is placed separately, from a world point the camera reports, so its place
 * depends on the camera as it stands at that moment.
 */
#include "game/presentation/CameraResponsiveness.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CameraResponsiveness::Start() {
  engine::Time::SetTargetFrameRate(60);
  if (!mainCamera || !canvasRectTransform) {
    engine::Log::Error(
        "Camera: CameraResponsiveness needs mainCamera and canvasRectTransform; the view is not "
        "fitted");
    return;
  }
  if (mainCamera->orthographic) {
    SetOrthographicCamera();
  } else {
    SetPerspectiveCamera();
  }
}

float CameraResponsiveness::CanvasAspect() const {
  // Reads canvasRectTransform unchecked; Start and SetXOffsetForWideDevice test it before they get
  // here.
  const engine::Rect canvas = canvasRectTransform->rect();
  return canvas.width / canvas.height;
}

void CameraResponsiveness::SetOrthographicCamera() {
  const float c = CanvasAspect();
  const float s = StandardAspect();
  if (isHeightFix && c > s) {
    SetOrthographicCameraRespectToHeight(height);
  } else if (c < s) {
    SetOrthographicCameraRespectToWidth(width);
  }
}

void CameraResponsiveness::SetOrthographicCameraRespectToHeight(float targetHeight) {
  engine::Transform* camera = mainCamera->transform();
  glm::vec3 position = camera->position();
  position.z = position.z * targetHeight / canvasRectTransform->rect().height;
  camera->SetPosition(position);
  engine::Log::Info("current aspect higher than standard");
}

void CameraResponsiveness::SetOrthographicCameraRespectToWidth(float standardCanvasWidth) {
  engine::Transform* camera = mainCamera->transform();
  const float s0 = mainCamera->orthographicSize;
  const float y0 = camera->position().y;
  const float ratio = standardCanvasWidth / canvasRectTransform->rect().width;
  // With a canvas 900 wide against 1080 the ratio is 1.2, so a size of 10 becomes 14.4. A camera
  // that began at height 18.5 then slides to 27.3, and the board's z rises by the same 8.8.
  const float s1 = s0 * ratio * ratio;
  mainCamera->orthographicSize = s1;

  const float y1 =
      s0 == kReferenceSize ? y0 : y0 - (y0 - kReferenceHeight) * (s0 - s1) / (s0 - kReferenceSize);
  SetYOffsetValue(y0 - y1);
  glm::vec3 position = camera->position();
  position.y = y1;
  camera->SetPosition(position);
  engine::Log::Info("current aspect lower than standard");
}

void CameraResponsiveness::SetYOffsetValue(float yValue) {
  if (!gameContents) return;
  glm::vec3 position = gameContents->position();
  position.z -= yValue;
  gameContents->SetPosition(position);
}

void CameraResponsiveness::SetPerspectiveCamera() {
  const float a =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  const float s = StandardAspect();
  if (a < s) return;
  // A field of view of 60 on a 0.75 screen against 0.5625 becomes 80.
  mainCamera->fieldOfView = mainCamera->fieldOfView * a / s;
}

void CameraResponsiveness::SetXOffsetForWideDevice(engine::Transform* target) {
  if (!target || !mainCamera || !canvasRectTransform) return;
  if (CanvasAspect() < StandardAspect()) return;
  const glm::vec3 edge = mainCamera->ScreenToWorldPoint(glm::vec3(0.0f, 0.0f, 0.0f));
  glm::vec3 position = target->position();
  float x = edge.x;
  // A rack is drawn to the left of its anchor: at the very edge it would be off the screen, and
  // further left than the current target's rack it would hide behind that one. The waiting target
  // goes left only as far as it stays in view and clear of the current one.
  x = std::max(x, edge.x + rackLeftReach);
  // With the view's edge at -12 the first limit is -7.95; a current target at -10 raises it to -10
  // + 3.9 + 0.1 = -6.
  if (currentTargetAnchor)
    x = std::max(x, currentTargetAnchor->position().x + rackLength + rackGap);
  position.x = std::min(position.x, x);
  target->SetPosition(position);
}

}  // namespace game
