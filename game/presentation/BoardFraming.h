#pragma once
// Frames each level's board in the play area: the part of the screen between the targets' racks
// and the docks, inside the safe area. It runs on every level start, after the camera fitting
// (CameraResponsiveness) has given the base view, and again after a new screen size.
//
// On a screen taller than the reference aspect the racks are drawn higher and the docks lower
// than the base view has them, by the same amount for every level (the screen's alone), so the
// play area between them takes some of the height such a phone has to spare.
//
// The board is brought to the play area by moving the camera: a zoom (orthographic size) and a
// pan, and, where the board's rows would stand closer than minStackSpacing on screen, a steeper
// look down. The racks and the docks must keep their places and their look, so their roots are
// carried along by the same similarity (about the camera): they are drawn exactly as in the base
// view. The board itself never moves, so no rule that measures it (cover rays, tray neighbours)
// sees a difference.
//
// Screen measures are given in "reference pixels": CSS pixels of a phone whose screen is
// kReferenceScreenHeight tall. They scale with the screen's height, like the interface does.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class BoardFraming : public engine::Component {
 public:
  static BoardFraming* instance;
  static constexpr float kReferenceScreenHeight = 844.0f;
  // The shape the interface is laid out for (width / height): a taller screen has room to spare.
  static constexpr float kReferenceAspect = 1080.0f / 1920.0f;

  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Transform> board;    // the board root: every tray and stack is under it
  engine::Ref<engine::Transform> docks;    // the docks' root
  engine::Ref<engine::Transform> targets;  // the targets' root (racks, anchors, spawn point)
  // Where the current and the next rack stand: the play area starts below them.
  engine::Ref<engine::Transform> rackAnchor1;
  engine::Ref<engine::Transform> rackAnchor2;

  float minStackSpacing = 44.0f;   // reference px between neighbouring stacks' centres
  float maxStackSpacing = 120.0f;  // a small board is not blown up past this
  float margin = 10.0f;            // reference px kept free around the board inside the play area
  float maxPitch = 85.0f;          // degrees down from the horizon, at the steepest
  // Of the height a screen has beyond the reference aspect (in its safe area), the share the racks
  // are drawn higher by and the docks lower by, so that the play area grows with a tall phone.
  float tallScreenShare = 1.0f / 3.0f;

  // Back to the base view, then shifts the racks and docks for a tall screen and frames the
  // current level's board. Does nothing to the view when the camera is not orthographic, and
  // only the shift when there is no board (no level built).
  void FrameBoard();
  // Back to the base view: the camera and the racks' and docks' roots as the fitting left them.
  // A new screen size calls this before the fitting runs again, and FrameBoard after it.
  void Unframe();

  // The play area in screen pixels (origin bottom left), from the racks and docks as drawn.
  engine::Rect PlayArea() const;
  // Where the current and next racks and the docks are drawn, in screen pixels; empty without them.
  engine::Rect RacksScreenBounds() const;
  engine::Rect DocksScreenBounds() const;
  // The board's bounds on screen, in pixels, with the camera as it is now: its trays as drawn
  // (not their wider picking boxes) and its stacks; empty when there is no board.
  engine::Rect BoardScreenBounds() const;
  // The shortest distance on screen, in pixels, between the centres of two stacks of the same
  // layer (the grid neighbours a finger must tell apart); 0 when no layer holds two stacks.
  float ClosestStackSpacing() const;
  // How far, in screen pixels, the racks are drawn above and the docks below where the base view
  // draws them: a function of the screen's safe area alone, 0 on the reference aspect and on
  // wider screens.
  float TallScreenShift() const;
  // Screen pixels per reference pixel on the current screen.
  static float PixelsPerReferencePixel();

  bool isFramed() const { return framed_; }
  float zoom() const { return zoom_; }
  float pitch() const { return pitch_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  std::vector<glm::vec3> BoardCorners() const;
  void OnStartGame() { FrameBoard(); }

  bool framed_ = false;
  float zoom_ = 1.0f;
  float pitch_ = 0.0f;
  Pose camera_;
  float orthographicSize_ = 0.0f;
  Pose docks_;
  Pose targets_;
};

}  // namespace game
