#pragma once
// The pieces BuildGameScene is made of (GameScene.cpp): the interface (GameSceneInterface.cpp),
// the docks, board and target anchors (GameSceneBoard.cpp), and the small builders they share
// (GameSceneParts.cpp). Only the scene build uses this header.
//
// Objects are made in the order of the calls: later interface children are drawn on top, and the
// managers' start hooks run in the order they are added.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "game/scene/GameContent.h"
#include "game/scene/GameScene.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class Docks;
class PanelAnimation;

namespace scene_parts {

using engine::GameObject;
using engine::Scene;

GameObject* Make(Scene& s, const char* name, GameObject* parent = nullptr,
                 glm::vec3 local = glm::vec3(0.0f));
// A rectangle of the interface stretched over its parent.
engine::RectTransform* Stretch(GameObject* o);

// A full-screen panel: a backdrop that keeps touches off the board and, on it, a window that pops
// open and shrinks away (PanelAnimation on the root, so hiding the root runs its hidden step).
struct PanelParts {
  GameObject* root;
  GameObject* window;
  PanelAnimation* animation;
};
PanelParts Panel(Scene& s, const char* name, GameObject* parent);

engine::Button* MakeButton(Scene& s, const char* name, GameObject* parent, glm::vec2 at,
                           std::function<void()> onClick);
engine::Toggle* MakeToggle(Scene& s, const char* name, GameObject* parent, glm::vec2 at,
                           std::function<void(bool)> onChange);
// A mesh that only shows where something is (a dock and its places); no rule reads it.
void AddLook(GameObject* o, const char* mesh, std::shared_ptr<engine::Material> material);
void PlayButtonSound();
// A label showing the text of `key` in the language in use; "" for one whose code sets its text.
engine::Text* Label(Scene& s, const char* name, GameObject* parent, const char* key);

inline const engine::Color kCaptionWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color kLabelRim{0.23f, 0.16f, 0.34f, 0.85f};
inline const engine::Color kCaptionRim{0.76f, 0.33f, 0.09f, 1.0f};
inline const engine::Color kHardRed{1.0f, 0.45f, 0.42f, 1.0f};
inline const engine::Color kRowBrown{0.54f, 0.35f, 0.17f, 1.0f};
inline const engine::Color kButtonRim{0.1f, 0.3f, 0.6f, 0.9f};

void Style(engine::Text* text, float size, engine::Color color, float outline,
           engine::Color outlineColor);
void Place(engine::Text* text, glm::vec2 at, glm::vec2 size);
// Stretched over its parent.
void Fill(engine::Text* text);
// Hung from the top edge of its parent (the safe area: below the notch).
void TopCentre(GameObject* o, glm::vec2 at, glm::vec2 size);
// A panel's caption, on the ribbon across the top of its window.
void Caption(engine::Text* caption);
void Icon(Scene& s, const char* name, GameObject* parent, const char* sprite, glm::vec2 at,
          glm::vec2 size = {110.0f, 110.0f});

// What the managers are given of the interface.
struct InterfaceParts {
  engine::RectTransform* canvasRect = nullptr;
  GameObject* hand = nullptr;
  engine::Text* hint = nullptr;
  engine::Text* levelText = nullptr;
  GameObject* levelTextHolder = nullptr;
  GameObject* hardLevelTextHolder = nullptr;
  GameObject* settingsPanel = nullptr;
  GameObject* winPanel = nullptr;
  GameObject* losePanel = nullptr;
  GameObject* exitPanel = nullptr;
  GameObject* hardPanel = nullptr;
  GameObject* milestonePanel = nullptr;
  engine::Image* milestoneIcon = nullptr;
  engine::Text* milestoneText = nullptr;
  engine::Text* milestoneDescription = nullptr;
  GameObject* hintButton = nullptr;
  GameObject* hintPanel = nullptr;
  GameObject* noHintText = nullptr;
};
// The canvas (into refs.canvas) with the level label, the tutorial's hand and hint, the settings
// control and every panel.
InterfaceParts BuildInterface(Scene& s, GameSceneRefs& refs);

// What the managers are given of the board side.
struct BoardParts {
  std::vector<engine::Ref<Docks>> docks;
  engine::SpriteRenderer* dockAlert = nullptr;
  GameObject* board = nullptr;
  GameObject* trayBase = nullptr;
  GameObject* targetSpawnPoint = nullptr;
  GameObject* targetPosition1 = nullptr;
  GameObject* targetPosition2 = nullptr;
  GameObject* docksRoot = nullptr;  // the docks' root
  GameObject* targets = nullptr;    // the targets' root: racks, anchors, spawn point
};
// The docks in a row with their places and padlocks, the dock alert, the board container with its
// tray base, and the target anchors.
BoardParts BuildBoard(Scene& s, GameContent& content);

}  // namespace scene_parts
}  // namespace game
