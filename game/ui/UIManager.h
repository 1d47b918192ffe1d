#pragma once
// Owns the full-screen panels: win, lose, exit, hard level, milestone, and (by reference) the
// settings panel.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Notification::Scripts {
class NotificationController;
}

namespace game {

class UIManager : public engine::Component {
 public:
  static UIManager* instance;

  engine::Ref<engine::GameObject> settingsPanel;
  engine::Ref<engine::GameObject> gameWinPanel;
  engine::Ref<engine::GameObject> exitPanel;
  engine::Ref<engine::GameObject> gameLosePanel;
  engine::Ref<engine::GameObject> hardLevelPanel;
  glm::vec3 panelScale{0.0f};
  float gameOverUIEnableDelay = 1.0f;
  engine::Ref<engine::GameObject> milestonePanel;
  engine::Ref<engine::Image> milestoneIcon;
  // Sprite names put into milestoneIcon.
  std::string imgMysteryPlate = "MysteryPlate";
  std::string imgMysteryTray = "MysteryTray";
  std::string imgTwinPlate = "TwinPlate";
  engine::Ref<engine::Text> milestoneText;
  // The sentence under the milestone's picture: what the new piece does.
  engine::Ref<engine::Text> milestoneDescription;
  // Reached by the exit panel's Quit.
  engine::Ref<Notification::Scripts::NotificationController> notificationController;

  // For the settings control: the button sound (opening the panel is the control's own binding).
  void SettingsButtonSound();
  // On ActionGameWin: the win sound, then the win panel, at once.
  void ShowGameWinPanel();
  // On ActionGameLose: the lose sound and panel together, gameOverUIEnableDelay seconds of game
  // time later, unless the lost level is left first (CancelLosePanel).
  void ShowGameLosePanel();
  // On ActionGameReset and ActionStartGame: a replay, a skip or the next level leaves the lost
  // level, so its pending lose panel must not open over the board that follows.
  void CancelLosePanel();
  // The level manager shows the hard-level panel for a hard level's contents and hides it for any
  // other level's.
  void EnableHardLevelPanel();
  void DisableHardLevelPanel();
  // For a replay control: button sound, restart event (the board is cleared), then the level
  // manager's reload. Hides no panel. Does nothing once the level is won
  // (LevelManager::CanLeaveLevel).
  void ReplayCallback();
  // On ActionStartGame: on levels 8, 20 and 25 (counted with hard levels), the milestone of that
  // level unless already shown; its flag is saved before the panel opens.
  void ShowMilestonePanel();
  // The exit panel's Quit: the button sound, then the game's quit operation (the reminders are
  // set and the application is asked to quit; progress is already stored as it changes). The
  // front-end ends the program, or on the page shows that progress was saved.
  void QuitGame();
  // Once, at start: panels open to 0.93 on screens narrower than 9:16, else to full size.
  void PanelSizeAdjust();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool wantsUpdate() const override { return true; }

 private:
  engine::Co ShowAfterDelay();
  engine::CoroutineHandle losePanelDelay_;
};

}  // namespace game
