#pragma once
// The pointing hand of level 1: shown over the second stack shortly after the level starts, gone
// with the first stack that is played.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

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
  // Where the hand was put on the screen (pixels, depth in z).
  glm::vec3 handScreenPosition() const { return handScreenPosition_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Co ShowAfterDelay();
  // Over the second stack built, raised 0.5 up, as the main camera sees it; false (with a
  // warning) when there is no second stack or no camera, leaving the hand where it was.
  bool PlaceHand();
  bool isTutorialActive_ = false;
  engine::CoroutineHandle showing_;
  glm::vec3 handScreenPosition_{0.0f};
};

}  // namespace game
