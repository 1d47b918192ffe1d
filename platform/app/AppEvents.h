#pragma once
// What a front-end collected from its platform since the last frame, in the engine's terms:
// touches in screen pixels with the origin at the bottom left (the mouse is finger 0), the back
// key, the drawable size and safe area when they changed, focus changes, a request to close and
// a picture to draw again.

#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Rect.h"

namespace platform {

struct ScreenChange {
  int width = 0;  // drawable pixels
  int height = 0;
  std::optional<engine::Rect> safeArea;  // none: the whole screen
};

struct AppEvents {
  std::vector<engine::Touch> touches;
  bool back = false;
  std::optional<ScreenChange> screen;
  std::vector<bool> focusChanges;  // in order: true gained, false lost
  bool closeRequested = false;     // the window's close button, the browser leaving the page
  bool redraw = false;             // the picture on screen was lost or may be stale (uncovered)

  void Clear() { *this = AppEvents{}; }
};

}  // namespace platform
