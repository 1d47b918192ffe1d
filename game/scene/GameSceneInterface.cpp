#include "game/scene/GameSceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/level/LevelManager.h"
#include "game/presentation/PanelAnimation.h"
#include "game/presentation/SafeAreaHandler.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"

// The interface of the scene: the canvas, what lies over the board (level label, tutorial hand
// and hint, the settings control) and the panels, in drawing order.

namespace game::scene_parts {
namespace {

// The canvas and what lies over the board; answers the safe area the panels hang in.
GameObject* BuildOverlay(Scene& s, GameSceneRefs& refs, InterfaceParts& parts) {
  GameObject* canvasObject = Make(s, "Canvas");
  refs.canvas = canvasObject->AddComponent<engine::Canvas>();
  refs.canvas->matchWidthOrHeight =
      1.0f;  // keep the reference height: a narrower screen shows less width
  auto* canvasRect = canvasObject->AddComponent<engine::RectTransform>();
  // Children are drawn in order, later ones on top: the tutorial's hand and hint come before the
  // panels so that an open panel covers them.
  // The hand lies over the board: it must not keep the stack it points at from a tap.
  GameObject* hand = Make(s, "TutorialHand", canvasObject);
  hand->AddComponent<engine::RectTransform>()->sizeDelta = {220.0f, 220.0f};
  auto* handImage = hand->AddComponent<engine::Image>();
  handImage->sprite = "tutorial_hand";
  handImage->raycastTarget = false;
  hand->SetActive(false);
  GameObject* safeArea = Make(s, "SafeArea", canvasObject);
  Stretch(safeArea);
  safeArea->AddComponent<SafeAreaHandler>();
  GameObject* levelTextHolder = Make(s, "LevelTextHolder", safeArea);
  TopCentre(levelTextHolder, {0.0f, -50.0f}, {640.0f, 120.0f});
  engine::Text* levelText = Label(s, "LevelText", levelTextHolder, "");
  Fill(levelText);
  Style(levelText, 84.0f, kCaptionWhite, 7.0f, kLabelRim);
  GameObject* hardLevelTextHolder = Make(s, "HardLevelTextHolder", safeArea);
  // Shown instead of the level label, in its place.
  TopCentre(hardLevelTextHolder, {0.0f, -50.0f}, {640.0f, 120.0f});
  engine::Text* hardLevelText = Label(s, "HardLevelText", hardLevelTextHolder, "困难关卡");
  Fill(hardLevelText);
  Style(hardLevelText, 76.0f, kHardRed, 7.0f, kLabelRim);
  hardLevelTextHolder->SetActive(false);
  engine::Text* hint = Label(s, "TutorialText", safeArea, "点击盘子，把它们送到托盘上");
  Place(hint, {0.0f, -300.0f}, {1000.0f, 140.0f});
  Style(hint, 60.0f, kCaptionWhite, 7.0f, kLabelRim);
  hint->gameObject()->SetActive(false);
  // The controls call the managers through their instances at click time, so the bindings do not
  // depend on the order in which the managers are made (after the interface, by BuildGameScene).
  // The settings control comes before the panels, so that an open panel's backdrop covers it.
  // It finds the settings panel through the interface manager.
  engine::Button* settingsButton = MakeButton(s, "SettingsButton", safeArea, {420.0f, 840.0f}, [] {
    if (!UIManager::instance) return;
    UIManager::instance->SettingsButtonSound();
    if (UIManager::instance->settingsPanel) UIManager::instance->settingsPanel->SetActive(true);
  });
  // A round control held in the safe area's top right corner, on any screen shape.
  auto* settingsRect = settingsButton->gameObject()->GetComponent<engine::RectTransform>();
  settingsRect->anchorMin = settingsRect->anchorMax = {1.0f, 1.0f};
  settingsRect->anchoredPosition = {-100.0f, -100.0f};
  settingsRect->sizeDelta = {140.0f, 140.0f};
  parts.canvasRect = canvasRect;
  parts.hand = hand;
  parts.hint = hint;
  parts.levelText = levelText;
  parts.levelTextHolder = levelTextHolder;
  parts.hardLevelTextHolder = hardLevelTextHolder;
  return safeArea;
}

void BuildSettingsPanel(Scene& s, GameObject* safeArea, InterfaceParts& parts) {
  PanelParts settings = Panel(s, "SettingsPanel", safeArea);
  GameObject* settingsPanel = settings.root;
  auto* settingsComponent = settings.root->AddComponent<SettingsPanel>();
  engine::Ref<SettingsPanel> sp(settingsComponent);
  Caption(Label(s, "SettingsCaption", settings.window, "设置"));
  settingsComponent->toggleSFX =
      MakeToggle(s, "ToggleSFX", settings.window, {150.0f, 250.0f}, [sp](bool on) {
        if (sp) sp->SFXButtonCallback(on);
      });
  settingsComponent->toggleHaptic =
      MakeToggle(s, "ToggleHaptic", settings.window, {150.0f, 100.0f}, [sp](bool on) {
        if (sp) sp->HapticButtonCallback(on);
      });
  Icon(s, "SoundIcon", settings.window, "icon_sound", {-150.0f, 250.0f});
  Icon(s, "HapticIcon", settings.window, "icon_haptic", {-150.0f, 100.0f});
  settingsComponent->Retry = MakeButton(s, "RetryButton", settings.window, {0.0f, -150.0f}, [sp] {
    if (sp) sp->ReplayCallback();
  });
  // Giving up a hard level moves on past it.
  settingsComponent->GiveUp =
      MakeButton(s, "GiveUpButton", settings.window, {0.0f, -150.0f},
                 [panel = engine::Ref<GameObject>(settingsPanel)] {
                   if (LevelManager::instance && !LevelManager::instance->CanLeaveLevel()) return;
                   PlayButtonSound();
                   if (LevelManager::instance) LevelManager::instance->SkipLevel();
                   if (panel) panel->SetActive(false);
                 });
  settingsComponent->GiveUp->gameObject()->SetActive(false);
  MakeButton(s, "ResumeButton", settings.window, {0.0f, -350.0f}, [sp] {
    if (sp) sp->ResumeGame();
  });

  parts.settingsPanel = settingsPanel;
}

// The panels of the level's end and of the moments between levels.
void BuildLevelPanels(Scene& s, GameObject* safeArea, InterfaceParts& parts) {
  PanelParts win = Panel(s, "GameWinPanel", safeArea);
  GameObject* winPanel = win.root;
  Caption(Label(s, "WinCaption", win.window, "过关！"));
  Icon(s, "WinStars", win.window, "win_stars", {0.0f, 80.0f}, {640.0f, 280.0f});
  MakeButton(s, "NextButton", win.window, {0.0f, -300.0f},
             [close = engine::Ref<PanelAnimation>(win.animation)] {
               if (!close || close->isClosing()) return;
               PlayButtonSound();
               if (LevelManager::instance) LevelManager::instance->LoadNewLevel();
               close->ClosePanel();
             });

  PanelParts lose = Panel(s, "GameLosePanel", safeArea);
  GameObject* losePanel = lose.root;
  Caption(Label(s, "LoseCaption", lose.window, "没有空位了"));
  Icon(s, "LoseIcon", lose.window, "lose_no_room", {0.0f, 60.0f}, {640.0f, 360.0f});
  MakeButton(s, "ReplayButton", lose.window, {0.0f, -300.0f},
             [close = engine::Ref<PanelAnimation>(lose.animation)] {
               if (!close || close->isClosing()) return;
               if (UIManager::instance) UIManager::instance->ReplayCallback();
               close->ClosePanel();
             });

  PanelParts exit = Panel(s, "ExitPanel", safeArea);
  GameObject* exitPanel = exit.root;
  Caption(Label(s, "ExitCaption", exit.window, "要退出游戏吗？"));
  Icon(s, "ExitIcon", exit.window, "exit_door", {0.0f, 60.0f}, {360.0f, 360.0f});
  MakeButton(s, "ContinueButton", exit.window, {0.0f, -300.0f},
             [close = engine::Ref<PanelAnimation>(exit.animation)] {
               PlayButtonSound();
               if (close) close->ClosePanel();
             });

  PanelParts hard = Panel(s, "HardLevelPanel", safeArea);
  GameObject* hardPanel = hard.root;
  Caption(Label(s, "HardLevelCaption", hard.window, "困难关卡"));
  Icon(s, "HardLevelIcon", hard.window, "hard_level", {0.0f, 60.0f}, {360.0f, 360.0f});
  MakeButton(s, "PlayButton", hard.window, {0.0f, -300.0f},
             [close = engine::Ref<PanelAnimation>(hard.animation)] {
               if (!close || close->isClosing()) return;
               PlayButtonSound();
               if (LevelManager::instance) LevelManager::instance->PlayHardLevel();
               close->ClosePanel();
             });

  PanelParts milestone = Panel(s, "MilestonePanel", safeArea);
  GameObject* milestonePanel = milestone.root;
  GameObject* milestoneIconObject = Make(s, "MilestoneIcon", milestone.window);
  milestoneIconObject->AddComponent<engine::RectTransform>()->sizeDelta = {400.0f, 400.0f};
  auto* milestoneIcon = milestoneIconObject->AddComponent<engine::Image>();
  milestoneIconObject->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 20.0f};
  engine::Text* milestoneText = Label(s, "MilestoneText", milestone.window, "");
  // The caption of this panel changes with the milestone; a long one shrinks to fit its ribbon.
  Caption(milestoneText);
  MakeButton(s, "ContinueButton", milestone.window, {0.0f, -400.0f},
             [close = engine::Ref<PanelAnimation>(milestone.animation)] {
               PlayButtonSound();
               if (close) close->ClosePanel();
             });
  parts.winPanel = winPanel;
  parts.losePanel = losePanel;
  parts.exitPanel = exitPanel;
  parts.hardPanel = hardPanel;
  parts.milestonePanel = milestonePanel;
  parts.milestoneIcon = milestoneIcon;
  parts.milestoneText = milestoneText;
}

}  // namespace

InterfaceParts BuildInterface(Scene& s, GameSceneRefs& refs) {
  InterfaceParts parts;
  GameObject* safeArea = BuildOverlay(s, refs, parts);
  BuildSettingsPanel(s, safeArea, parts);
  BuildLevelPanels(s, safeArea, parts);
  return parts;
}

}  // namespace game::scene_parts
