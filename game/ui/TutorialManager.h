#pragma once
// The pointing hand of level 1: shown beside the second stack shortly after the level starts,
// pointing at its edge and tapping in a loop, gone with the first stack that is played. The hint
// borrows the same hand to point at the stack it advises (PointAt).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class Plate;

class TutorialManager : public engine::Component {
 public:
  static TutorialManager* instance;

  engine::Ref<engine::GameObject> tutorialHand;
  engine::Ref<engine::GameObject> tutorialText1;

  // On ActionStartGame. On level 1 only: touches are ignored for 0.1 s of game time, then the hand
  // points at the second stack built and the hint shows. Every start of level 1, replays included.
  void ShowTutorial();
  // After every play whose stack left its tray: the first one clears the tutorial, and on level 1
  // hides the hand and the hint.
  void RemoveTutorial();
  // On ActionGameReset: the level the hand belongs to is being cleared (a skip, a replay, a win),
  // so the hand and the hint go, and a hand still waiting to come up does not come.
  void HideTutorial();
  bool isTutorialActive() const { return isTutorialActive_; }
  // The hand beside `stack`, as the tutorial puts it, tapping in a loop until StopPointing or a
  // board reset; without the tutorial's caption and without holding back touches. False, showing
  // nothing, for a stack already played or when there is no camera.
  bool PointAt(Plate* stack);
  // Takes the hand of PointAt away; nothing when it is not up.
  void StopPointing();
  bool isPointing() const { return isPointing_; }
  // Whether the hand (the tutorial's or a hint's) is on the screen and tapping: it then moves in
  // every frame.
  bool isHandTapping() const;
  // Where the hand was put on the screen (pixels, depth in z): just beside the pointed stack's
  // outline, at the fingertip's row (the hand comes from the right) or column (from below).
  glm::vec3 handScreenPosition() const { return handScreenPosition_; }
  // Where the hand's fingertip is drawn, unpressed, in screen pixels.
  glm::vec2 fingertip() const { return fingertip_; }
  // The stack the hand points at; empty when none.
  Plate* pointedStack() const { return pointed_.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  // The hand's tap: pressed and lifted in a loop while it is up.
  void Update() override;
  bool wantsUpdate() const override { return true; }

 private:
  // The hint in the free band below the docks, or above the racks when that one is wider.
  void PlaceHint();
  engine::Co ShowAfterDelay();
  // Beside the pointed stack, as the main camera sees it; false, leaving the hand where it was,
  // when that stack has been played since (quietly) or there is no camera (with a warning). The
  // tutorial's hand comes from the right or from below; clearOfOthers lets it come from any side,
  // the one where it covers the least of the other stacks.
  bool PlaceHand(bool clearOfOthers = false);
  // The second stack built, taken at the start: a level without one is reported then, and a stack
  // played during the delay is not mistaken for a level without one.
  engine::Ref<Plate> pointed_;
  bool isTutorialActive_ = false;
  bool isPointing_ = false;
  engine::CoroutineHandle showing_;
  glm::vec3 handScreenPosition_{0.0f};
  glm::vec2 fingertip_{0.0f};
  bool fromTheRight_ = false;
  double tapStart_ = 0.0;
};

}  // namespace game
