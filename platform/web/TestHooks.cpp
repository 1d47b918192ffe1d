// What the browser tests may ask the running game, the way the simulator's `tap` finds a stack:
// where the stacks and the named controls are on the page, which level is shown and whether sound
// is on. Read-only: it changes nothing, so shipping it in the page costs a player nothing.

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/schedule/Scheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/board/Plate.h"
#include "game/content/LevelInfo.h"
#include "game/level/LevelManager.h"
#include "game/ui/SettingsPanel.h"
#include "platform/web/WebGame.h"

namespace {

using platform::web::WebGame;

// Screen pixels (origin bottom left) to page CSS pixels (origin top left).
nlohmann::ordered_json OnPage(const WebGame& game, glm::vec2 screen) {
  const auto& canvas = game.canvas();
  double k = canvas.pixelsPerCssPixel;
  return {{"x", screen.x / k}, {"y", (canvas.height - screen.y) / k}};
}

nlohmann::ordered_json Stacks(WebGame& game) {
  nlohmann::ordered_json stacks = nlohmann::ordered_json::array();
  for (auto& stack : game.builtStacks()) {
    if (!stack || stack->isClicked || !stack->gameObject()->activeInHierarchy()) {
      stacks.push_back(nullptr);
      continue;
    }
    glm::vec3 point = stack->transform()->position();
    if (stack->b_collider) point = stack->transform()->TransformPoint(stack->b_collider->center);
    glm::vec3 screen = game.app().refs().camera->WorldToScreenPoint(point);
    stacks.push_back(OnPage(game, {screen.x, screen.y}));
  }
  return stacks;
}

// Every control on screen by name (the first of a name, as Scene::Find sees it).
nlohmann::ordered_json Controls(WebGame& game) {
  nlohmann::ordered_json controls = nlohmann::ordered_json::object();
  for (const char* name : {"NextButton", "SettingsButton", "ToggleSFX", "ToggleHaptic",
                           "ResumeButton", "ReplayButton", "ContinueButton", "PlayButton",
                           "QuitButton", "ToggleColorSymbols", "LanguageButton"}) {
    engine::GameObject* o = game.app().scene().Find(name);
    auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (rect) controls[name] = OnPage(game, rect->screenRect().center());
  }
  return controls;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tf_test_state() {
  static std::string text;
  WebGame* game = WebGame::instance;
  if (!game) return "null";
  auto* manager = game->app().refs().levelManager;
  nlohmann::ordered_json state = {
      {"frames", game->frames()},
      // Something still moves or waits: a test taps again only once the board is at rest.
      {"busy", game->app().scene().GetSystem<engine::TweenManager>().RunningCount() > 0 ||
                   game->app().scene().GetSystem<engine::Scheduler>().RunningCount() > 0},
      {"level", manager ? manager->GetCurrentLevelNumber() : -1},
      {"stacks", Stacks(*game)},
      {"controls", Controls(*game)},
  };
  for (const char* panel : {"GameWinPanel", "GameLosePanel", "SettingsPanel", "MilestonePanel",
                            "HardLevelPanel", "ExitPanel"})
    state["panels"][panel] = game->app().scene().Find(panel) != nullptr;
  if (game->app().scene().Find("ToggleSFX"))
    state["soundOn"] =
        game->app().scene().Find("ToggleSFX")->GetComponent<engine::Toggle>()->isOn();
  state["storeAvailable"] = game->store().available();
  const auto& start = game->startTimes();
  state["startMs"] = {{"content", start.content},
                      {"scene", start.scene},
                      {"renderer", start.renderer},
                      {"firstFrame", start.firstFrame},
                      {"sound", start.sound}};
  text = state.dump();
  return text.c_str();
}
