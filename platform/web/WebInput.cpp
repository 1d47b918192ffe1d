#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>

namespace platform::web {
namespace {

constexpr const char* kCanvas = "#canvas";

engine::TouchPhase PhaseOf(int eventType) {
  switch (eventType) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
      return engine::TouchPhase::Began;
    case EMSCRIPTEN_EVENT_TOUCHMOVE:
      return engine::TouchPhase::Moved;
    case EMSCRIPTEN_EVENT_TOUCHEND:
      return engine::TouchPhase::Ended;
    default:
      return engine::TouchPhase::Canceled;
  }
}

// Answering true makes the browser drop its own handling: no scrolling, no double-tap zoom, no
// long-press menu, and no mouse events made up from the touch (they would tap a second time).
EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void* data) {
  auto* input = static_cast<WebInput*>(data);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& point = event->touches[i];
    if (!point.isChanged) continue;
    input->Queue({static_cast<int>(point.identifier), input->ToScreen(point.targetX, point.targetY),
                  PhaseOf(eventType)});
  }
  return EM_TRUE;
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* data) {
  auto* input = static_cast<WebInput*>(data);
  // The canvas fills the window from its top left, so window coordinates are canvas coordinates;
  // moves and releases are listened to on the window.
  glm::vec2 at = input->ToScreen(event->clientX, event->clientY);
  switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event->button != 0) return EM_FALSE;
      input->mouseDown = true;
      input->Queue({0, at, engine::TouchPhase::Began});
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (input->mouseDown) input->Queue({0, at, engine::TouchPhase::Moved});
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event->button != 0 || !input->mouseDown) return EM_FALSE;
      input->mouseDown = false;
      input->Queue({0, at, engine::TouchPhase::Ended});
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* data) {
  if (std::strcmp(event->key, "Escape") != 0 || event->repeat) return EM_FALSE;
  static_cast<WebInput*>(data)->QueueBack();
  return EM_TRUE;
}

}  // namespace

void WebInput::Install(AppEvents* events) {
  events_ = events;
  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
  // Move and release on the whole window, so a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
}

void WebInput::SetCanvas(double pixelsPerCssPixel, int heightPixels) {
  scale_ = pixelsPerCssPixel;
  height_ = heightPixels;
}

glm::vec2 WebInput::ToScreen(double cssX, double cssY) const {
  return {static_cast<float>(cssX * scale_), static_cast<float>(height_ - cssY * scale_)};
}

void WebInput::Queue(const engine::Touch& touch) {
  if (events_) events_->touches.push_back(touch);
}

void WebInput::QueueBack() {
  if (events_) events_->back = true;
}

}  // namespace platform::web
