#pragma once
// Fits the camera to the screen once, when the scene starts, and moves the waiting-target anchor
// to the left edge of the view on wide screens. Also sets the frame rate.

#include "engine/core/Component.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class CameraResponsiveness : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::RectTransform> canvasRectTransform;
  bool isHeightFix = false;
  float height = 1920.0f;
  float width = 1080.0f;
  engine::Ref<engine::Transform> gameContents;

  void SetOrthographicCamera();
  void SetPerspectiveCamera();
  void SetOrthographicCameraRespectToHeight(float targetHeight);
  void SetOrthographicCameraRespectToWidth(float standardCanvasWidth);
  void SetYOffsetValue(float yValue);
  void SetXOffsetForWideDevice(engine::Transform* target);

 protected:
  void Start() override;
};

}  // namespace game
