#include "game/scene/GameSceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/StringKeys.h"
#include "game/level/LevelManager.h"
#include "game/presentation/PanelAnimation.h"
#include "game/presentation/SafeAreaHandler.h"
#include "game/ui/HintManager.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"

// The interface of the scene: the canvas, what lies over the board (level label, tutorial hand
// and hint, the settings control) and the panels, in drawing order.

namespace game::scene_parts {
namespace {

// The name of a button, under it.
void ButtonName(Scene& s, const char* name, GameObject* parent, const char* key, glm::vec2 at) {
  engine::Text* text = Label(s, name, parent, key);
  Place(text, at, {360.0f, 80.0f});
  Style(text, 52.0f, kRowBrown, 0.0f, kRowBrown);
  text->resizeTextForBestFit = true;
}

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
  hand->AddComponent<engine::RectTransform>()->sizeDelta = {180.0f, 180.0f};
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
  engine::Text* hardLevelText = Label(s, "HardLevelText", hardLevelTextHolder, keys::kLevelHard);
  Fill(hardLevelText);
  Style(hardLevelText, 76.0f, kHardRed, 7.0f, kLabelRim);
  hardLevelTextHolder->SetActive(false);
  engine::Text* hint = Label(s, "TutorialText", safeArea, keys::kTutorialHint);
  // As wide as the safe area less a margin on each side, so that a long sentence wraps on a
  // narrow phone instead of running off its edges; two lines fit its height.
  Place(hint, {0.0f, -300.0f}, {-80.0f, 160.0f});
  hint->gameObject()->GetComponent<engine::RectTransform>()->anchorMin.x = 0.0f;
  hint->gameObject()->GetComponent<engine::RectTransform>()->anchorMax.x = 1.0f;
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
  // The hint control mirrors it in the top left corner, its name under it; the hint manager shows
  // it from level 4 on.
  engine::Button* hintButton = MakeButton(s, "HintButton", safeArea, {0.0f, 0.0f}, [] {
    if (HintManager::instance) HintManager::instance->HintButtonCallback();
  });
  auto* hintRect = hintButton->gameObject()->GetComponent<engine::RectTransform>();
  hintRect->anchorMin = hintRect->anchorMax = {0.0f, 1.0f};
  hintRect->anchoredPosition = {100.0f, -100.0f};
  hintRect->sizeDelta = {140.0f, 140.0f};
  engine::Text* hintName = Label(s, "HintName", hintButton->gameObject(), keys::kHintButton);
  Place(hintName, {0.0f, -100.0f}, {200.0f, 56.0f});
  Style(hintName, 40.0f, kCaptionWhite, 5.0f, kLabelRim);
  hintName->resizeTextForBestFit = true;
  hintButton->gameObject()->SetActive(false);
  // What a search that ran out of states answers, where the tutorial's caption would be.
  engine::Text* noHint = Label(s, "NoHintText", safeArea, keys::kHintNoHint);
  Place(noHint, {0.0f, -300.0f}, {1000.0f, 140.0f});
  Style(noHint, 60.0f, kCaptionWhite, 7.0f, kLabelRim);
  noHint->gameObject()->SetActive(false);
  parts.hintButton = hintButton->gameObject();
  parts.noHintText = noHint->gameObject();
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
  Caption(Label(s, "SettingsCaption", settings.window, keys::kSettingsCaption));
  // One row per switch: its icon, its name, its control.
  const float rowY[] = {300.0f, 195.0f, 90.0f, -15.0f};
  const float iconX = -330.0f, nameX = -80.0f, controlX = 250.0f;
  auto rowName = [&](const char* name, const char* key, float y) {
    engine::Text* text = Label(s, name, settings.window, key);
    Place(text, {nameX, y}, {360.0f, 90.0f});
    Style(text, 50.0f, kRowBrown, 0.0f, kRowBrown);
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->resizeTextForBestFit = true;
  };
  settingsComponent->toggleSFX =
      MakeToggle(s, "ToggleSFX", settings.window, {controlX, rowY[0]}, [sp](bool on) {
        if (sp) sp->SFXButtonCallback(on);
      });
  settingsComponent->toggleHaptic =
      MakeToggle(s, "ToggleHaptic", settings.window, {controlX, rowY[1]}, [sp](bool on) {
        if (sp) sp->HapticButtonCallback(on);
      });
  settingsComponent->toggleColorSymbols =
      MakeToggle(s, "ToggleColorSymbols", settings.window, {controlX, rowY[2]}, [sp](bool on) {
        if (sp) sp->ColorSymbolsButtonCallback(on);
      });
  engine::Button* languageButton =
      MakeButton(s, "LanguageButton", settings.window, {controlX, rowY[3]}, [sp] {
        if (sp) sp->LanguageButtonCallback();
      });
  languageButton->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {260.0f, 90.0f};
  engine::Text* languageName =
      Label(s, "LanguageName", languageButton->gameObject(), keys::kLanguageName);
  Fill(languageName);
  Style(languageName, 46.0f, kCaptionWhite, 4.0f, kButtonRim);
  languageName->resizeTextForBestFit = true;
  Icon(s, "SoundIcon", settings.window, "icon_sound", {iconX, rowY[0]}, {90.0f, 90.0f});
  Icon(s, "HapticIcon", settings.window, "icon_haptic", {iconX, rowY[1]}, {90.0f, 90.0f});
  Icon(s, "ColorSymbolsIcon", settings.window, "icon_color_symbols", {iconX, rowY[2]},
       {90.0f, 90.0f});
  Icon(s, "LanguageIcon", settings.window, "icon_language", {iconX, rowY[3]}, {90.0f, 90.0f});
  rowName("SoundName", keys::kSettingsSound, rowY[0]);
  rowName("VibrationName", keys::kSettingsVibration, rowY[1]);
  rowName("ColorSymbolsName", keys::kSettingsColorSymbols, rowY[2]);
  rowName("LanguageRowName", keys::kSettingsLanguage, rowY[3]);
  settingsComponent->Retry = MakeButton(s, "RetryButton", settings.window, {0.0f, -150.0f}, [sp] {
    if (sp) sp->ReplayCallback();
  });
  // Giving up a hard level moves on past it.
  settingsComponent->GiveUp =
      MakeButton(s, "GiveUpButton", settings.window, {0.0f, -150.0f},
                 [panel = engine::Ref<GameObject>(settingsPanel), sp] {
                   if (LevelManager::instance && !LevelManager::instance->CanLeaveLevel()) return;
                   PlayButtonSound();
                   if (sp && !sp->ConfirmGiveUp()) return;
                   if (LevelManager::instance) LevelManager::instance->SkipLevel();
                   if (panel) panel->SetActive(false);
                 });
  settingsComponent->GiveUp->gameObject()->SetActive(false);
  engine::Text* giveUpQuestion = Label(s, "GiveUpQuestion", settings.window, keys::kGiveUpQuestion);
  Place(giveUpQuestion, {0.0f, -12.0f}, {820.0f, 90.0f});
  Style(giveUpQuestion, 52.0f, kHardRed, 6.0f, kLabelRim);
  giveUpQuestion->resizeTextForBestFit = true;
  giveUpQuestion->gameObject()->SetActive(false);
  settingsComponent->giveUpQuestion = giveUpQuestion->gameObject();
  MakeButton(s, "ResumeButton", settings.window, {0.0f, -350.0f}, [sp] {
    if (sp) sp->ResumeGame();
  });

  parts.settingsPanel = settingsPanel;
}

// The panels of the level's end and of the moments between levels.
void BuildLevelPanels(Scene& s, GameObject* safeArea, InterfaceParts& parts) {
  PanelParts win = Panel(s, "GameWinPanel", safeArea);
  GameObject* winPanel = win.root;
  Caption(Label(s, "WinCaption", win.window, keys::kWinCaption));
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
  Caption(Label(s, "LoseCaption", lose.window, keys::kLoseCaption));
  Icon(s, "LoseIcon", lose.window, "lose_no_room", {0.0f, 60.0f}, {640.0f, 360.0f});
  MakeButton(s, "ReplayButton", lose.window, {0.0f, -300.0f},
             [close = engine::Ref<PanelAnimation>(lose.animation)] {
               if (!close || close->isClosing()) return;
               if (UIManager::instance) UIManager::instance->ReplayCallback();
               close->ClosePanel();
             });

  PanelParts exit = Panel(s, "ExitPanel", safeArea);
  GameObject* exitPanel = exit.root;
  Caption(Label(s, "ExitCaption", exit.window, keys::kExitCaption));
  Icon(s, "ExitIcon", exit.window, "exit_door", {0.0f, 60.0f}, {360.0f, 360.0f});
  // Continue closes the panel; Quit is the game's quit operation (reminders set, progress kept),
  // after which the front-end ends the program (or, on the page, shows that progress was saved).
  MakeButton(s, "ContinueButton", exit.window, {-200.0f, -300.0f},
             [close = engine::Ref<PanelAnimation>(exit.animation)] {
               PlayButtonSound();
               if (close) close->ClosePanel();
             });
  MakeButton(s, "QuitButton", exit.window, {200.0f, -300.0f}, [] {
    if (UIManager::instance) UIManager::instance->QuitGame();
  });
  ButtonName(s, "ContinueName", exit.window, keys::kExitContinue, {-200.0f, -420.0f});
  ButtonName(s, "QuitName", exit.window, keys::kExitQuit, {200.0f, -420.0f});

  PanelParts hard = Panel(s, "HardLevelPanel", safeArea);
  GameObject* hardPanel = hard.root;
  Caption(Label(s, "HardLevelCaption", hard.window, keys::kHardCaption));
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
  milestoneIconObject->AddComponent<engine::RectTransform>()->sizeDelta = {360.0f, 360.0f};
  auto* milestoneIcon = milestoneIconObject->AddComponent<engine::Image>();
  milestoneIconObject->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 70.0f};
  engine::Text* milestoneText = Label(s, "MilestoneText", milestone.window, "");
  // The caption of this panel changes with the milestone; a long one shrinks to fit its ribbon.
  Caption(milestoneText);
  // What the new piece does, in a sentence, between the picture and the button.
  engine::Text* milestoneDescription = Label(s, "MilestoneDescription", milestone.window, "");
  Place(milestoneDescription, {0.0f, -220.0f}, {780.0f, 150.0f});
  Style(milestoneDescription, 44.0f, kRowBrown, 0.0f, kRowBrown);
  MakeButton(s, "ContinueButton", milestone.window, {0.0f, -400.0f},
             [close = engine::Ref<PanelAnimation>(milestone.animation)] {
               PlayButtonSound();
               if (close) close->ClosePanel();
             });
  // The hint's answer when no order of taps wins from the board as it stands: Retry, or back to
  // the board.
  PanelParts noWin = Panel(s, "HintPanel", safeArea);
  Caption(Label(s, "HintCaption", noWin.window, keys::kHintNoWin));
  Icon(s, "HintNoWinIcon", noWin.window, "lose_no_room", {0.0f, 110.0f}, {520.0f, 290.0f});
  engine::Text* noWinText = Label(s, "HintNoWinText", noWin.window, keys::kHintNoWinText);
  Place(noWinText, {0.0f, -110.0f}, {780.0f, 150.0f});
  Style(noWinText, 44.0f, kRowBrown, 0.0f, kRowBrown);
  MakeButton(s, "HintRetryButton", noWin.window, {-200.0f, -300.0f}, [] {
    if (HintManager::instance) HintManager::instance->RetryCallback();
  });
  MakeButton(s, "HintCloseButton", noWin.window, {200.0f, -300.0f}, [] {
    PlayButtonSound();
    if (HintManager::instance) HintManager::instance->CloseNoWinPanel();
  });
  ButtonName(s, "HintRetryName", noWin.window, keys::kHintRetry, {-200.0f, -420.0f});
  ButtonName(s, "HintCloseName", noWin.window, keys::kExitContinue, {200.0f, -420.0f});
  parts.hintPanel = noWin.root;
  parts.winPanel = winPanel;
  parts.losePanel = losePanel;
  parts.exitPanel = exitPanel;
  parts.hardPanel = hardPanel;
  parts.milestonePanel = milestonePanel;
  parts.milestoneIcon = milestoneIcon;
  parts.milestoneText = milestoneText;
  parts.milestoneDescription = milestoneDescription;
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
