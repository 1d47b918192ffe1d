/*
 * Assembles the scene in one pass and returns pointers to its main parts. The camera, interface
 * and board come first, because AddManagers copies pointers to them into the managers' fields. The
 * managers then share one object, and those that need each other are linked as they are made, so a
 * manager must exist before another takes its pointer from refs.
 */
#include "game/scene/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/Strings.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/level/SaveJson.h"
#include "game/notifications/NotificationController.h"
#include "game/presentation/BoardFraming.h"
#include "game/presentation/CameraResponsiveness.h"
#include "game/presentation/VisualLayer.h"
#include "game/scene/GameSceneParts.h"
#include "game/scene/Prefabs.h"
#include "game/ui/ColorSymbols.h"
#include "game/ui/HintManager.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;
using scene_parts::BoardParts;
using scene_parts::InterfaceParts;
using scene_parts::Make;

// Callers such as StartMusic and PlayButtonSound pick a sound by its SoundNames value, so its
// haptic strength is set in this table and not at the call.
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

// Managers, in the order their start hooks run: the level manager last, once the camera, the
// panels and the docks are ready.
void AddManagers(Scene& s, GameContent& content, GameSceneRefs& refs, const InterfaceParts& ui,
                 const BoardParts& world) {
  const SceneTuning& t = content.tuning;
  GameObject* managers = Make(s, "Managers");
  refs.managers = managers;
  refs.audioManager = managers->AddComponent<AudioManager>();
  refs.audioManager->Sounds = ConfiguredSounds();
  refs.uiManager = managers->AddComponent<UIManager>();
  // The panels arrive inactive, since Panel switches each one off once built. The settings button
  // reads settingsPanel from here at click time and does nothing visible if it is null.
  refs.uiManager->settingsPanel = ui.settingsPanel;
  refs.uiManager->gameWinPanel = ui.winPanel;
  refs.uiManager->gameLosePanel = ui.losePanel;
  refs.uiManager->exitPanel = ui.exitPanel;
  refs.uiManager->hardLevelPanel = ui.hardPanel;
  refs.uiManager->milestonePanel = ui.milestonePanel;
  // The milestone picture, caption and description are built blank, without a sprite or string
  // key, so they need filling before the panel is shown.
  refs.uiManager->milestoneIcon = ui.milestoneIcon;
  refs.uiManager->milestoneText = ui.milestoneText;
  refs.uiManager->milestoneDescription = ui.milestoneDescription;
  refs.cameraResponsiveness = managers->AddComponent<CameraResponsiveness>();
  refs.cameraResponsiveness->mainCamera = refs.camera;
  refs.cameraResponsiveness->canvasRectTransform = ui.canvasRect;
  refs.cameraResponsiveness->gameContents = &world.board->transform();
  refs.cameraResponsiveness->currentTargetAnchor = &world.targetPosition1->transform();
  // Before the tutorial: the hand is placed over the board as framed.
  refs.boardFraming = managers->AddComponent<BoardFraming>();
  refs.boardFraming->mainCamera = refs.camera;
  refs.boardFraming->board = &world.board->transform();
  refs.boardFraming->docks = &world.docksRoot->transform();
  refs.boardFraming->targets = &world.targets->transform();
  // These two anchors are also given to the level manager below as targetPosition1 and
  // targetPosition2, so moving one affects both managers.
  refs.boardFraming->rackAnchor1 = &world.targetPosition1->transform();
  refs.boardFraming->rackAnchor2 = &world.targetPosition2->transform();
  refs.inputManager = managers->AddComponent<InputManager>();
  refs.visualLayer = managers->AddComponent<VisualLayer>();
  // This is the sprite component, but it is its object that starts inactive: showing the alert
  // means activating the object.
  refs.visualLayer->dockAlert = world.dockAlert;
  refs.visualLayer->targetFill = Prefabs::Effect("TargetFill", t.effectLifetime, false);
  refs.visualLayer->plateFill = Prefabs::Effect("PlateFill", t.effectLifetime, true);
  refs.visualLayer->trayDestroySmoke = Prefabs::Effect("TrayDestroySmoke", t.effectLifetime, false);
  refs.visualLayer->dockSmoke = Prefabs::Effect("DockSmoke", t.effectLifetime, false);
  refs.visualLayer->reserveDockLook = content.materials.dockReserve;
  refs.visualLayer->reservePlaceLook = content.materials.dockReservePlace;
  // Beyond the reserve's places, where its last plate would go: a warning sign.
  refs.visualLayer->reserveMark = [](Scene& scene, engine::Transform* parent) {
    // The lambda captures nothing, so it can still be called after BuildGameScene has returned.
    // Each call makes a new mark. Make is not used because it takes a GameObject as parent, and
    // here the parent is a Transform.
    GameObject* mark = scene.CreateGameObject(VisualLayer::kReserveMarkName, parent);
    mark->transform().SetLocalPosition({0.0f, 0.05f, 1.08f});
    mark->AddComponent<engine::RectTransform>()->sizeDelta = {120.0f, 90.0f};
    auto* sign = mark->AddComponent<engine::Text>();
    sign->text = "!";
    // Label would switch this off by itself; a Text added directly has to do it here, so that the
    // sign does not take taps meant for the board.
    sign->raycastTarget = false;
    scene_parts::Style(sign, 72.0f, scene_parts::kHardRed, 7.0f, scene_parts::kCaptionWhite);
    return mark;
  };
  refs.coreGameplay = managers->AddComponent<CoreGameplay>();
  // The index follows the row: dock d stands at dockSpacing times d. Docks from index 3 up carry a
  // padlock and its text, so with five docks those are 3 and 4.
  refs.coreGameplay->docks = world.docks;
  refs.tutorialManager = managers->AddComponent<TutorialManager>();
  refs.tutorialManager->tutorialHand = ui.hand;
  refs.tutorialManager->tutorialText1 = ui.hint->gameObject();
  refs.hintManager = managers->AddComponent<HintManager>();
  // The button, panel and text all start inactive. Clicks on the hint controls reach this manager
  // through HintManager::instance, not through these fields.
  refs.hintManager->hintButton = ui.hintButton;
  refs.hintManager->noWinPanel = ui.hintPanel;
  refs.hintManager->noHintText = ui.noHintText;
  refs.hintManager->tuning = t;
  refs.saveJson = managers->AddComponent<SaveJson>();
  refs.levelManager = managers->AddComponent<LevelManager>();
  LevelManager* lm = refs.levelManager;
  // The level manager keeps addresses inside content, not copies, so content must stay alive and
  // in place for as long as the manager uses them.
  lm->allColors = &content.palette;
  lm->allPrefabs = &content.prefabs;
  lm->gameContents = &world.board->transform();
  lm->targetSpawnPoint = &world.targetSpawnPoint->transform();
  lm->targetPosition1 = &world.targetPosition1->transform();
  lm->targetPosition2 = &world.targetPosition2->transform();
  lm->trayBase = world.trayBase;
  lm->levelText = ui.levelText;
  // Both holders hang at the same spot, 50 below the top of the safe area, and would overlap if
  // shown together. At first only the ordinary one is active.
  lm->levelTextHolder = ui.levelTextHolder;
  lm->hardLevelTextHolder = ui.hardLevelTextHolder;
  // Both pointers are null until their components are added, so SaveJson and CameraResponsiveness
  // must be made above this point.
  lm->saveRef = refs.saveJson;
  lm->cameraResponsiveness = refs.cameraResponsiveness;
  // Both platform components are added whatever the platform; nothing here chooses between them.
  auto* notifications = managers->AddComponent<Notification::Scripts::NotificationController>();
  notifications->androidNotifications =
      managers->AddComponent<Notification::Scripts::AndroidNotifications>();
  notifications->iosNotifications =
      managers->AddComponent<Notification::Scripts::IOSNotifications>();
  // FocusChanged and QuitAsked test this pointer. Left null, focus news would be dropped and
  // QuitAsked would quit the application directly.
  refs.notificationController = notifications;
  // The interface manager was made earlier, before the controller existed, so this link can only
  // be set now.
  refs.uiManager->notificationController = notifications;
  refs.colorSymbols = managers->AddComponent<ColorSymbols>();
}

}  // namespace

GameSceneRefs BuildGameScene(Scene& s, GameContent& content) {
  const SceneTuning& t = content.tuning;
  GameSceneRefs refs;
  // Declared before the first object is made and destroyed on return, so the scope spans the whole
  // build, managers included.
  Scene::BuildScope build(s);
  // Every label reads the tables of this content, in the language chosen now.
  Strings::Install(&content.strings);

  // Camera.
  GameObject* cameraObject = Make(s, "Main Camera", nullptr, t.cameraPosition);
  cameraObject->transform().SetLocalEulerAngles({t.cameraPitch, 0.0f, 0.0f});
  refs.camera = cameraObject->AddComponent<engine::Camera>();
  // The settings of both projections are filled in whichever is chosen, so changing
  // cameraOrthographic needs no other change here.
  refs.camera->orthographic = t.cameraOrthographic;
  refs.camera->orthographicSize = t.cameraOrthographicSize;
  refs.camera->fieldOfView = t.cameraFieldOfView;

  // Takes refs by reference because it also stores the canvas there; the other interface pointers
  // come back in the returned parts.
  const InterfaceParts ui = scene_parts::BuildInterface(s, refs);
  const BoardParts world = scene_parts::BuildBoard(s, content);
  AddManagers(s, content, refs, ui, world);
  return refs;
}

}  // namespace game
