#include "game/scene/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/level/SaveJson.h"
#include "game/presentation/CameraResponsiveness.h"
#include "game/presentation/VisualLayer.h"
#include "game/scene/Prefabs.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;

GameObject* Make(Scene& s, const char* name, GameObject* parent = nullptr, glm::vec3 local = glm::vec3(0.0f)) {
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

GameObject* Panel(Scene& s, const char* name, GameObject* parent) {
  GameObject* panel = Make(s, name, parent);
  Stretch(panel);
  panel->AddComponent<engine::Image>()->sprite = name;
  panel->SetActive(false);
  return panel;
}

engine::Text* Label(Scene& s, const char* name, GameObject* parent, std::string text) {
  GameObject* o = Make(s, name, parent);
  o->AddComponent<engine::RectTransform>();
  auto* label = o->AddComponent<engine::Text>();
  label->text = std::move(text);
  return label;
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
  auto* canvasRect = canvasObject->AddComponent<engine::RectTransform>();
  GameObject* safeArea = Make(s, "SafeArea", canvasObject);
  Stretch(safeArea);
  GameObject* levelTextHolder = Make(s, "LevelTextHolder", safeArea);
  levelTextHolder->AddComponent<engine::RectTransform>();
  engine::Text* levelText = Label(s, "LevelText", levelTextHolder, "");
  GameObject* hardLevelTextHolder = Make(s, "HardLevelTextHolder", safeArea);
  hardLevelTextHolder->AddComponent<engine::RectTransform>();
  Label(s, "HardLevelText", hardLevelTextHolder, "困难关卡");
  hardLevelTextHolder->SetActive(false);
  GameObject* settingsPanel = Panel(s, "SettingsPanel", safeArea);
  GameObject* winPanel = Panel(s, "GameWinPanel", safeArea);
  GameObject* losePanel = Panel(s, "GameLosePanel", safeArea);
  GameObject* exitPanel = Panel(s, "ExitPanel", safeArea);
  GameObject* hardPanel = Panel(s, "HardLevelPanel", safeArea);
  GameObject* milestonePanel = Panel(s, "MilestonePanel", safeArea);
  GameObject* milestoneIconObject = Make(s, "MilestoneIcon", milestonePanel);
  milestoneIconObject->AddComponent<engine::RectTransform>();
  auto* milestoneIcon = milestoneIconObject->AddComponent<engine::Image>();
  engine::Text* milestoneText = Label(s, "MilestoneText", milestonePanel, "");
  GameObject* hand = Make(s, "TutorialHand", canvasObject);
  hand->AddComponent<engine::RectTransform>();
  hand->AddComponent<engine::Image>()->sprite = "tutorial_hand";
  hand->SetActive(false);
  engine::Text* hint = Label(s, "TutorialText", safeArea, "点击盘子，把它们送到托盘上");
  hint->gameObject()->SetActive(false);

  // Docks: five in a row, five places each; the places are the children before the last one.
  GameObject* docksRoot = Make(s, "Docks", nullptr, t.firstDock);
  std::vector<engine::Ref<Docks>> docks;
  for (int d = 0; d < t.dockCount; ++d) {
    std::string name = "Dock" + std::to_string(d);
    GameObject* dockObject = Make(s, name.c_str(), docksRoot, glm::vec3(t.dockSpacing * static_cast<float>(d), 0, 0));
    auto* dock = dockObject->AddComponent<Docks>();
    for (int k = 0; k < t.dockPlaces; ++k) {
      std::string placeName = "Place" + std::to_string(k);
      float z = (static_cast<float>(t.dockPlaces - 1) / 2.0f - static_cast<float>(k)) * t.dockPlaceSpacing;
      Make(s, placeName.c_str(), dockObject, glm::vec3(0.0f, 0.05f, z))->AddComponent<SingleDockSlot>();
    }
    if (d >= 3) {
      GameObject* lock = Make(s, "Lock", dockObject, glm::vec3(0.0f, 0.3f, 0.0f));
      dock->lockObject = lock;
      dock->lockText = Label(s, "LockText", lock, "");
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
  return refs;
}

}  // namespace game
