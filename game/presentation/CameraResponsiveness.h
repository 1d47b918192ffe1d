#pragma once
// Fits the camera to the screen once, when the scene starts, and moves the waiting-target anchor
// to the left edge of the view on wide screens. Also sets the frame rate.
//
// The game is laid out for a 1080 x 1920 portrait canvas. With S = width / height (the reference
// aspect) and C = the canvas rectangle's width / height:
//   - orthographic camera, C < S (a taller, narrower screen): the view grows with the square of
//     the width ratio, the camera slides along the line through its starting (size, height) and
//     (9.375, 17.25), and the board follows in z by the same amount;
//   - orthographic camera, C > S with isHeightFix: the camera moves along z by height ratio;
//   - perspective camera on a screen wider than S: the field of view grows by the aspect ratio.

#include "engine/core/Component.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class CameraResponsiveness : public engine::Component {
 public:
  // The (orthographic size, height) the camera slides toward on narrow screens.
  static constexpr float kReferenceSize = 9.375f;
  static constexpr float kReferenceHeight = 17.25f;

  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::RectTransform>
      canvasRectTransform;  // the canvas root; its size is in canvas units
  bool isHeightFix = false;
  float height = 1920.0f;
  float width = 1080.0f;
  engine::Ref<engine::Transform> gameContents;  // the board root

  void SetOrthographicCamera();
  void SetPerspectiveCamera();
  void SetOrthographicCameraRespectToHeight(float targetHeight);
  // A camera that already starts at kReferenceSize is on the reference point, and the line toward
  // it is undefined: its size still scales, its height and the board stay where they are.
  void SetOrthographicCameraRespectToWidth(float standardCanvasWidth);
  // Moves the board by -yValue along world z.
  void SetYOffsetValue(float yValue);
  // On a screen at least as wide as the reference (C >= S), moves `target` in world x towards the
  // left edge of the view at the camera's plane, but never so far that its rack (which reaches
  // rackLeftReach to the left of its anchor) leaves the view or comes closer than rackGap to the
  // current target's rack; a target already further left stays. Called by the level manager at
  // start and again after a new screen size.
  void SetXOffsetForWideDevice(engine::Transform* target);
  // Where the current target stands; empty: only the view's edge limits the move.
  engine::Ref<engine::Transform> currentTargetAnchor;
  float rackLeftReach = 4.05f;  // from a rack's anchor to its left end
  float rackLength = 3.9f;
  float rackGap = 0.1f;

 protected:
  void Start() override;

 private:
  float StandardAspect() const { return width / height; }
  float CanvasAspect() const;
};

}  // namespace game
