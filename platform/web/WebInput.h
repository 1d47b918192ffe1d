#pragma once
// The page's touches, mouse and keys as the engine's input: every touch with its finger id, the
// mouse as finger 0 (pressed: down, moved, up), Escape as the back key. Positions are converted
// from CSS pixels at the canvas's top left to drawing-buffer pixels at its bottom left.
//
// Events arrive between frames and are collected into the next frame's AppEvents, which the
// shared frame loop hands to the game.

#include "platform/app/AppEvents.h"

namespace platform::web {

class WebInput {
 public:
  // Registers the page's callbacks on the canvas (touch, mouse) and the window (keys); events go
  // into `events` (not owned) until the page closes.
  void Install(AppEvents* events);
  // The canvas's current scale and height, for converting positions.
  void SetCanvas(double pixelsPerCssPixel, int heightPixels);
  // The back key (Escape, or the browser's back through the history entry).
  void QueueBack();

  glm::vec2 ToScreen(double cssX, double cssY) const;
  void Queue(const engine::Touch& touch);

  bool mouseDown = false;

 private:
  AppEvents* events_ = nullptr;
  double scale_ = 1.0;
  int height_ = 1;
};

}  // namespace platform::web
