/*
 * Turns the screen's safe area from pixels into anchor fractions and writes them to the
 * RectTransform on the same object.
 */
#include "game/presentation/SafeAreaHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

void SafeAreaHandler::Start() { Apply(); }

void SafeAreaHandler::Apply() {
  auto* rect = gameObject()->GetComponent<engine::RectTransform>();
  if (!rect) {
    engine::Log::Error("Interface: SafeAreaHandler on \"" + gameObject()->name +
                       "\" has no RectTransform");
    return;
  }
  const engine::Rect safe = engine::Screen::safeArea();
  const glm::vec2 screen(static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
  // On a 1000 x 2000 screen with a full-width safe area from y 100 to 1900, the anchors become (0,
  // 0.05) and (1, 0.95).
  rect->anchorMin = glm::vec2(safe.xMin(), safe.yMin()) / screen;
  rect->anchorMax = glm::vec2(safe.xMin() + safe.width, safe.yMin() + safe.height) / screen;
}

}  // namespace game
