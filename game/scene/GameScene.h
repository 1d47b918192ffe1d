#pragma once
// The game's one scene, authored in code: the camera, the interface canvas with its panels, the
// board container, the target anchors, five docks of five places, the dock alert and one of each
// manager. Building it wakes every component; the first frame starts them, and the level manager's
// start builds the player's current level.

#include "engine/core/Scene.h"
#include "game/scene/GameContent.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace Notification::Scripts {
class NotificationController;
}

namespace game {

class AudioManager;
class CoreGameplay;
class Docks;
class InputManager;
class LevelManager;
class SaveJson;
class TutorialManager;
class UIManager;
class VisualLayer;
class BoardFraming;
class CameraResponsiveness;
class ColorSymbols;
class HintManager;

struct GameSceneRefs {
  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
  LevelManager* levelManager = nullptr;
  CoreGameplay* coreGameplay = nullptr;
  VisualLayer* visualLayer = nullptr;
  InputManager* inputManager = nullptr;
  UIManager* uiManager = nullptr;
  TutorialManager* tutorialManager = nullptr;
  AudioManager* audioManager = nullptr;
  SaveJson* saveJson = nullptr;
  CameraResponsiveness* cameraResponsiveness = nullptr;
  BoardFraming* boardFraming = nullptr;
  Notification::Scripts::NotificationController* notificationController = nullptr;
  engine::GameObject* managers = nullptr;
  ColorSymbols* colorSymbols = nullptr;
  HintManager* hintManager = nullptr;
};

GameSceneRefs BuildGameScene(engine::Scene& scene, GameContent& content);

}  // namespace game
