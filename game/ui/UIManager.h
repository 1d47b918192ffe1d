#pragma once
// Owns the full-screen panels: win, lose, exit, hard level, milestone, and (by reference) the
// settings panel.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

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
  std::string imgMysteryPlate = "MysteryPlate";
  std::string imgMysteryTray = "MysteryTray";
  std::string imgTwinPlate = "TwinPlate";
  engine::Ref<engine::Text> milestoneText;

  void SettingsButtonSound();
  void ShowGameWinPanel();
  void ShowGameLosePanel();
  void EnableHardLevelPanel();
  void DisableHardLevelPanel();
  void ReplayCallback();
  void ShowMilestonePanel();
  void PanelSizeAdjust();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool wantsUpdate() const override { return true; }

 private:
  engine::Co ShowAfterDelay();
};

}  // namespace game
