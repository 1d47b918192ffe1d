// What the browser tests may ask the running game, the way the simulator's `tap` finds a stack:
// where the stacks and the named controls are on the page, which level is shown and whether sound
// is on. Read-only: it changes nothing, so shipping it in the page costs a player nothing.
//
// Tests ask many times a frame while they wait for the board to settle, so the answer is kept
// until the game steps again, and the visible points of each stack's top (an outline of every
// nearer plate for each stack) are worked out only when asked for.

#include <emscripten.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Rect.h"
#include "engine/schedule/Scheduler.h"
#include "engine/storage/JsonValue.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/board/Plate.h"
#include "game/content/LevelInfo.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/presentation/BoardFraming.h"
#include "game/ui/HintManager.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/TutorialManager.h"
#include "platform/web/WebGame.h"

namespace {

using platform::web::WebGame;

// Screen pixels (origin bottom left) to page CSS pixels (origin top left).
engine::Json OnPage(const WebGame& game, glm::vec2 screen) {
  const auto& canvas = game.canvas();
  double k = canvas.pixelsPerCssPixel;
  return {{"x", screen.x / k}, {"y", (canvas.height - screen.y) / k}};
}

engine::Json Stacks(WebGame& game, bool withTop) {
  engine::Json stacks = engine::Json::array();
  for (const auto& booked : game.stacks().entries()) {
    const game::Plate* stack = booked.plate.get();
    if (!stack || stack->isClicked || !stack->gameObject()->activeInHierarchy()) {
      stacks.push_back(nullptr);
      continue;
    }
    glm::vec3 point = stack->transform()->position();
    if (stack->b_collider) point = stack->transform()->TransformPoint(stack->b_collider->center);
    glm::vec3 screen = game.app().refs().camera->WorldToScreenPoint(point);
    engine::Json entry = OnPage(game, {screen.x, screen.y});
    entry["playable"] = stack->IsPlayable();
    if (withTop) {
      engine::Json top = engine::Json::array();
      if (auto* input = game.app().refs().inputManager) {
        for (glm::vec2 p : input->VisibleTopPoints(*stack)) top.push_back(OnPage(game, p));
      }
      entry["top"] = top;
    }
    stacks.push_back(entry);
  }
  return stacks;
}

// A rectangle in screen pixels (origin bottom left) as page CSS pixels: left, top, width, height.
engine::Json RectOnPage(const WebGame& game, const engine::Rect& r) {
  const double k = game.canvas().pixelsPerCssPixel;
  return {{"x", r.x / k},
          {"y", (game.canvas().height - r.yMax()) / k},
          {"width", r.width / k},
          {"height", r.height / k}};
}

// How the board is framed, where the level 1 hand and hint are, and which dock is the reserve.
engine::Json Layout(WebGame& game) {
  engine::Json layout = engine::Json::object();
  auto& refs = game.app().refs();
  if (auto* framing = refs.boardFraming) {
    layout["play"] = RectOnPage(game, framing->PlayArea());
    layout["board"] = RectOnPage(game, framing->BoardScreenBounds());
    layout["racks"] = RectOnPage(game, framing->RacksScreenBounds());
    layout["docks"] = RectOnPage(game, framing->DocksScreenBounds());
    layout["closestStacks"] = framing->ClosestStackSpacing() / game.canvas().pixelsPerCssPixel;
  }
  if (auto* tutorial = refs.tutorialManager; tutorial && tutorial->isTutorialActive()) {
    auto* hand = tutorial->tutorialHand->GetComponent<engine::RectTransform>();
    auto* hint = tutorial->tutorialText1->GetComponent<engine::RectTransform>();
    layout["hand"] = RectOnPage(game, hand->screenRect());
    layout["fingertip"] = OnPage(game, tutorial->fingertip());
    layout["hint"] = RectOnPage(game, hint->screenRect());
    int pointed = -1;
    for (int i = 0; i < game.stacks().size(); ++i) {
      if (game.stacks().StandingAt(i) == tutorial->pointedStack()) pointed = i;
    }
    layout["pointed"] = pointed;
  }
  engine::Json docks = engine::Json::array();
  if (auto* core = refs.coreGameplay) {
    for (std::size_t i = 0; i < core->docks.size(); ++i) {
      if (!core->docks[i]) continue;
      const glm::vec3 at = refs.camera->WorldToScreenPoint(core->docks[i]->transform()->position());
      engine::Json dock = OnPage(game, {at.x, at.y});
      dock["reserve"] = static_cast<int>(i) == core->maxItemsForQueue - 1;
      docks.push_back(dock);
    }
  }
  layout["dockCentres"] = docks;
  return layout;
}

// Every control on screen by name (the first of a name, as Scene::Find sees it).
engine::Json Controls(WebGame& game) {
  engine::Json controls = engine::Json::object();
  for (const char* name :
       {"NextButton", "SettingsButton", "ToggleSFX", "ToggleHaptic", "ResumeButton", "ReplayButton",
        "ContinueButton", "PlayButton", "QuitButton", "ToggleColorSymbols", "LanguageButton",
        "HintButton", "HintRetryButton", "HintCloseButton"}) {
    engine::GameObject* o = game.app().scene().Find(name);
    auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (rect) controls[name] = OnPage(game, rect->screenRect().center());
  }
  return controls;
}

}  // namespace

// `detail` 1: each stack also carries "top", the page points of its top face that no nearer plate
// hides (as a touch finds them). JavaScript's `_tf_test_state()` passes 0.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tf_test_state(int detail) {
  static std::string text;
  static long answeredAt = -1;
  static int answeredDetail = -1;
  WebGame* game = WebGame::instance;
  if (!game) return "null";
  const bool withTop = (detail & 1) != 0;
  if (answeredAt == game->changes() && answeredDetail == (withTop ? 1 : 0)) return text.c_str();
  auto* manager = game->app().refs().levelManager;
  engine::Json state = {
      {"frames", game->frames()},
      {"drawnFrames", game->drawnFrames()},
      // Something still moves or waits: a test taps again only once the board is at rest.
      {"busy", game->app().scene().GetSystem<engine::TweenManager>().RunningCount() > 0 ||
                   game->app().scene().GetSystem<engine::Scheduler>().RunningCount() > 0},
      {"level", manager ? manager->GetCurrentLevelNumber() : -1},
      {"stacks", Stacks(*game, withTop)},
      {"controls", Controls(*game)},
      {"layout", Layout(*game)},
  };
  for (const char* panel : {"GameWinPanel", "GameLosePanel", "SettingsPanel", "MilestonePanel",
                            "HardLevelPanel", "ExitPanel", "HintPanel"})
    state["panels"][panel] = game->app().scene().Find(panel) != nullptr;
  if (game->app().scene().Find("ToggleSFX"))
    state["soundOn"] =
        game->app().scene().Find("ToggleSFX")->GetComponent<engine::Toggle>()->isOn();
  if (const game::HintManager* hint = game::HintManager::instance)
    state["hint"] = {{"answer", static_cast<int>(hint->answer())}, {"stack", hint->hintedStack()}};
  state["storeAvailable"] = game->store().available();
  const auto& start = game->startTimes();
  state["startMs"] = {{"content", start.content},   {"scene", start.scene},
                      {"renderer", start.renderer}, {"firstFrame", start.firstFrame},
                      {"sound", start.sound},       {"soundReady", start.soundReady}};
  text = state.dump();
  answeredAt = game->changes();
  answeredDetail = withTop ? 1 : 0;
  return text.c_str();
}
