/*
 * Keeps the screen size and safe area in one process-wide state, created with the defaults on
 * first use. Set must come before SetSafeArea, because a new size resets the area and clipping
 * uses the current size.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  Rect safeArea{0.0f, 0.0f, static_cast<float>(Screen::kDefaultWidth),
                static_cast<float>(Screen::kDefaultHeight)};
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
Rect Screen::safeArea() { return State().safeArea; }

void Screen::Set(int width, int height) {
  // A refused size leaves the previous size and safe area in place.
  if (width < 1 || height < 1) {
    Log::Error("Screen: refused size " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  auto& s = State();
  s.width = width;
  s.height = height;
  s.safeArea = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(const Rect& area) {
  auto& s = State();
  const float w = static_cast<float>(s.width);
  const float h = static_cast<float>(s.height);
  const float x0 = std::clamp(area.x, 0.0f, w);
  const float y0 = std::clamp(area.y, 0.0f, h);
  // Clips edges, not sizes: on a 1080 width, x -50 and width 200 give edges 0 and 150. The lower
  // bound x0 keeps the width from going negative.
  const float x1 = std::clamp(area.x + std::max(area.width, 0.0f), x0, w);
  const float y1 = std::clamp(area.y + std::max(area.height, 0.0f), y0, h);
  s.safeArea = {x0, y0, x1 - x0, y1 - y0};
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
