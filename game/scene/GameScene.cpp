#include "game/scene/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/content/StringKeys.h"
#include "game/content/Strings.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/level/SaveJson.h"
#include "game/notifications/NotificationController.h"
#include "game/presentation/CameraResponsiveness.h"
#include "game/presentation/PanelAnimation.h"
#include "game/presentation/SafeAreaHandler.h"
#include "game/presentation/VisualLayer.h"
#include "game/scene/Prefabs.h"
#include "game/ui/ColorSymbols.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;

GameObject* Make(Scene& s, const char* name, GameObject* parent = nullptr,
                 glm::vec3 local = glm::vec3(0.0f)) {
  GameObject* o = s.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  o->transform().SetLocalPosition(local);
  return o;
}

// A rectangle of the interface stretched over its parent.
engine::RectTransform* Stretch(GameObject* o) {
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
  return rect;
}

// A full-screen panel: a backdrop that keeps touches off the board and, on it, a window that pops
// open and shrinks away (PanelAnimation on the root, so hiding the root runs its hidden step).
struct PanelParts {
  GameObject* root;
  GameObject* window;
  PanelAnimation* animation;
};

PanelParts Panel(Scene& s, const char* name, GameObject* parent) {
  GameObject* panel = Make(s, name, parent);
  Stretch(panel);
  panel->AddComponent<engine::Image>()->sprite = name;
  GameObject* window = Make(s, "Window", panel);
  window->AddComponent<engine::RectTransform>()->sizeDelta = {900.0f, 1100.0f};
  window->AddComponent<engine::Image>()->sprite = "panel_window";
  auto* animation = panel->AddComponent<PanelAnimation>();
  animation->parentPanel = panel;
  animation->panel = &window->transform();
  panel->SetActive(false);
  return {panel, window, animation};
}

engine::Button* MakeButton(Scene& s, const char* name, GameObject* parent, glm::vec2 at,
                           std::function<void()> onClick) {
  GameObject* o = Make(s, name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = at;
  rect->sizeDelta = {360.0f, 140.0f};
  o->AddComponent<engine::Image>()->sprite = name;
  auto* button = o->AddComponent<engine::Button>();
  button->onClick.AddListener(std::move(onClick));
  return button;
}

engine::Toggle* MakeToggle(Scene& s, const char* name, GameObject* parent, glm::vec2 at,
                           std::function<void(bool)> onChange) {
  GameObject* o = Make(s, name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = at;
  rect->sizeDelta = {160.0f, 90.0f};
  o->AddComponent<engine::Image>()->sprite = name;
  auto* toggle = o->AddComponent<engine::Toggle>();
  toggle->onValueChanged.AddListener(std::move(onChange));
  return toggle;
}

// A mesh that only shows where something is (a dock and its places); no rule reads it.
void AddLook(GameObject* o, const char* mesh, std::shared_ptr<engine::Material> material) {
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->SetSharedMaterial(std::move(material));
}

void PlayButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(SoundNames::Button, 1.0f);
}

// A label showing the text of `key` in the language in use; "" for one whose code sets its text.
engine::Text* Label(Scene& s, const char* name, GameObject* parent, const char* key) {
  GameObject* o = Make(s, name, parent);
  o->AddComponent<engine::RectTransform>();
  auto* label = o->AddComponent<engine::Text>();
  if (*key) SetLocalizedText(label, key);
  // A label only shows text: the level number over the board must not swallow taps on stacks.
  label->raycastTarget = false;
  return label;
}

const engine::Color kCaptionWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kLabelRim{0.23f, 0.16f, 0.34f, 0.85f};
const engine::Color kCaptionRim{0.76f, 0.33f, 0.09f, 1.0f};
const engine::Color kHardRed{1.0f, 0.45f, 0.42f, 1.0f};
const engine::Color kRowBrown{0.54f, 0.35f, 0.17f, 1.0f};
const engine::Color kButtonRim{0.1f, 0.3f, 0.6f, 0.9f};

void Style(engine::Text* text, float size, engine::Color color, float outline,
           engine::Color outlineColor) {
  text->fontSize = size;
  text->color = color;
  text->outlineWidth = outline;
  text->outlineColor = outlineColor;
}

void Place(engine::Text* text, glm::vec2 at, glm::vec2 size) {
  auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
  rect->anchoredPosition = at;
  rect->sizeDelta = size;
}

// Stretched over its parent.
void Fill(engine::Text* text) {
  auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
}

// Hung from the top edge of its parent (the safe area: below the notch).
void TopCentre(GameObject* o, glm::vec2 at, glm::vec2 size) {
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1.0f};
  rect->anchoredPosition = at;
  rect->sizeDelta = size;
}

// A panel's caption, on the ribbon across the top of its window.
void Caption(engine::Text* caption) {
  Place(caption, {0.0f, 432.0f}, {800.0f, 130.0f});
  Style(caption, 88.0f, kCaptionWhite, 5.0f, kCaptionRim);
  caption->resizeTextForBestFit = true;
}

// The name of a button, under it.
void ButtonName(Scene& s, const char* name, GameObject* parent, const char* key, glm::vec2 at) {
  engine::Text* text = Label(s, name, parent, key);
  Place(text, at, {360.0f, 80.0f});
  Style(text, 52.0f, kRowBrown, 0.0f, kRowBrown);
  text->resizeTextForBestFit = true;
}

void Icon(Scene& s, const char* name, GameObject* parent, const char* sprite, glm::vec2 at,
          glm::vec2 size = {110.0f, 110.0f}) {
  GameObject* o = Make(s, name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = at;
  rect->sizeDelta = size;
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
}

std::vector<Sound> ConfiguredSounds() {
  // One entry for every sound the game plays; TargetFill is not configured (nothing plays it).
  return {
      {SoundNames::BGM, Haptics::None, "bgm", {}},
      {SoundNames::Button, Haptics::Light, "button", {}},
      {SoundNames::Win, Haptics::Medium, "win", {}},
      {SoundNames::Lose, Haptics::Medium, "lose", {}},
      {SoundNames::TargetFill2, Haptics::Light, "target_fill", {}},
      {SoundNames::PlateTap, Haptics::Light, "plate_tap", {}},
      {SoundNames::PlatePlace, Haptics::None, "plate_place", {}},
      {SoundNames::PlateTrail, Haptics::None, "plate_trail", {}},
      {SoundNames::TrayVanish, Haptics::Light, "tray_vanish", {}},
  };
}

}  // namespace

GameSceneRefs BuildGameScene(Scene& s, GameContent& content) {
  const SceneTuning& t = content.tuning;
  GameSceneRefs refs;
  Scene::BuildScope build(s);
  // Every label below reads the tables of this content, in the language chosen now.
  Strings::Install(&content.strings);

  // Camera.
  GameObject* cameraObject = Make(s, "Main Camera", nullptr, t.cameraPosition);
  cameraObject->transform().SetLocalEulerAngles({t.cameraPitch, 0.0f, 0.0f});
  refs.camera = cameraObject->AddComponent<engine::Camera>();
  refs.camera->orthographic = t.cameraOrthographic;
  refs.camera->orthographicSize = t.cameraOrthographicSize;
  refs.camera->fieldOfView = t.cameraFieldOfView;

  // Interface.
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
  engine::Text* hardLevelText = Label(s, "HardLevelText", hardLevelTextHolder, keys::kLevelHard);
  Fill(hardLevelText);
  Style(hardLevelText, 76.0f, kHardRed, 7.0f, kLabelRim);
  hardLevelTextHolder->SetActive(false);
  engine::Text* hint = Label(s, "TutorialText", safeArea, keys::kTutorialHint);
  Place(hint, {0.0f, -300.0f}, {1000.0f, 140.0f});
  Style(hint, 60.0f, kCaptionWhite, 7.0f, kLabelRim);
  hint->gameObject()->SetActive(false);
  // The controls call the managers through their instances at click time, so the bindings do not
  // depend on the order in which the managers are made below.
  // The settings control comes before the panels, so that an open panel's backdrop covers it.
  // It finds the settings panel through the interface manager, made below.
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

  // Docks: five in a row, five places each; the places are the children before the last one.
  GameObject* docksRoot = Make(s, "Docks", nullptr, t.firstDock);
  std::vector<engine::Ref<Docks>> docks;
  for (int d = 0; d < t.dockCount; ++d) {
    std::string name = "Dock" + std::to_string(d);
    GameObject* dockObject =
        Make(s, name.c_str(), docksRoot, glm::vec3(t.dockSpacing * static_cast<float>(d), 0, 0));
    auto* dock = dockObject->AddComponent<Docks>();
    AddLook(dockObject, "dock_base", content.materials.dockBase);
    for (int k = 0; k < t.dockPlaces; ++k) {
      std::string placeName = "Place" + std::to_string(k);
      float z = (static_cast<float>(t.dockPlaces - 1) / 2.0f - static_cast<float>(k)) *
                t.dockPlaceSpacing;
      GameObject* place = Make(s, placeName.c_str(), dockObject, glm::vec3(0.0f, 0.05f, z));
      place->AddComponent<SingleDockSlot>();
      AddLook(place, "dock_place", content.materials.dockPlace);
    }
    if (d >= 3) {
      GameObject* lock = Make(s, "Lock", dockObject, glm::vec3(0.0f, 0.3f, 0.0f));
      auto* padlock = lock->AddComponent<engine::MeshRenderer>();
      padlock->mesh = "dock_lock";
      padlock->SetSharedMaterials({content.materials.dockLock, content.materials.dockLocked});
      dock->lockObject = lock;
      // In the world below the padlock: the level that opens the dock.
      engine::Text* lockText = Label(s, "LockText", lock, "");
      lockText->gameObject()->transform().SetLocalPosition({0.0f, 0.0f, -0.9f});
      Style(lockText, 48.0f, kCaptionWhite, 5.0f, kLabelRim);
      dock->lockText = lockText;
      lock->SetActive(false);
    } else {
      Make(s, "Base", dockObject);
    }
    docks.emplace_back(dock);
  }
  GameObject* alertObject = Make(s, "DockAlert", docksRoot, glm::vec3(4.0f, 0.5f, 1.5f));
  auto* alert = alertObject->AddComponent<engine::SpriteRenderer>();
  alert->sprite = "dock_alert";
  alertObject->SetActive(false);

  // Board and targets.
  GameObject* board = Make(s, "GameContents", nullptr, t.gameContents);
  GameObject* trayBase = Make(s, "TrayBase", board, glm::vec3(0.0f, -0.2f, 0.0f));
  trayBase->SetActive(false);
  GameObject* targets = Make(s, "Targets");
  GameObject* spawn = Make(s, "TargetSpawnPoint", targets, t.targetSpawnPoint);
  GameObject* anchor1 = Make(s, "TargetPosition1", targets, t.targetPosition1);
  GameObject* anchor2 = Make(s, "TargetPosition2", targets, t.targetPosition2);

  // Managers, in the order their start hooks run: the level manager last, once the camera, the
  // panels and the docks are ready.
  GameObject* managers = Make(s, "Managers");
  refs.managers = managers;
  refs.audioManager = managers->AddComponent<AudioManager>();
  refs.audioManager->Sounds = ConfiguredSounds();
  refs.uiManager = managers->AddComponent<UIManager>();
  refs.uiManager->settingsPanel = settingsPanel;
  refs.uiManager->gameWinPanel = winPanel;
  refs.uiManager->gameLosePanel = losePanel;
  refs.uiManager->exitPanel = exitPanel;
  refs.uiManager->hardLevelPanel = hardPanel;
  refs.uiManager->milestonePanel = milestonePanel;
  refs.uiManager->milestoneIcon = milestoneIcon;
  refs.uiManager->milestoneText = milestoneText;
  refs.uiManager->milestoneDescription = milestoneDescription;
  refs.cameraResponsiveness = managers->AddComponent<CameraResponsiveness>();
  refs.cameraResponsiveness->mainCamera = refs.camera;
  refs.cameraResponsiveness->canvasRectTransform = canvasRect;
  refs.cameraResponsiveness->gameContents = &board->transform();
  refs.inputManager = managers->AddComponent<InputManager>();
  refs.visualLayer = managers->AddComponent<VisualLayer>();
  refs.visualLayer->dockAlert = alert;
  refs.visualLayer->targetFill = Prefabs::Effect("TargetFill", t.effectLifetime, false);
  refs.visualLayer->plateFill = Prefabs::Effect("PlateFill", t.effectLifetime, true);
  refs.visualLayer->trayDestroySmoke = Prefabs::Effect("TrayDestroySmoke", t.effectLifetime, false);
  refs.visualLayer->dockSmoke = Prefabs::Effect("DockSmoke", t.effectLifetime, false);
  refs.coreGameplay = managers->AddComponent<CoreGameplay>();
  refs.coreGameplay->docks = docks;
  refs.tutorialManager = managers->AddComponent<TutorialManager>();
  refs.tutorialManager->tutorialHand = hand;
  refs.tutorialManager->tutorialText1 = hint->gameObject();
  refs.saveJson = managers->AddComponent<SaveJson>();
  refs.levelManager = managers->AddComponent<LevelManager>();
  LevelManager* lm = refs.levelManager;
  lm->allColors = &content.palette;
  lm->allPrefabs = &content.prefabs;
  lm->gameContents = &board->transform();
  lm->targetSpawnPoint = &spawn->transform();
  lm->targetPosition1 = &anchor1->transform();
  lm->targetPosition2 = &anchor2->transform();
  lm->trayBase = trayBase;
  lm->levelText = levelText;
  lm->levelTextHolder = levelTextHolder;
  lm->hardLevelTextHolder = hardLevelTextHolder;
  lm->saveRef = refs.saveJson;
  lm->cameraResponsiveness = refs.cameraResponsiveness;
  auto* notifications = managers->AddComponent<Notification::Scripts::NotificationController>();
  notifications->androidNotifications =
      managers->AddComponent<Notification::Scripts::AndroidNotifications>();
  notifications->iosNotifications =
      managers->AddComponent<Notification::Scripts::IOSNotifications>();
  refs.notificationController = notifications;
  refs.uiManager->notificationController = notifications;
  refs.colorSymbols = managers->AddComponent<ColorSymbols>();
  return refs;
}

}  // namespace game
