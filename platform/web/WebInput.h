#pragma once
// The page's touches, mouse and keys as the engine's input: every touch with its finger id, the
// mouse as finger 0 (pressed: down, moved, up), Escape as the back key. Positions are converted
// from CSS pixels at the canvas's top left to drawing-buffer pixels at its bottom left.
//
// Events arrive between frames and are queued; the next frame's input phase hands them to the
// game, exactly like a queued touch in a headless test.

#include <functional>

#include "engine/input/Input.h"

namespace platform::web {

class WebInput {
 public:
  // Where events go, asked at the moment each event arrives (the scene may be rebuilt).
  using Sink = std::function<engine::InputSystem*()>;

  // Registers the page's callbacks on the canvas (touch, mouse) and the window (keys).
  void Install(Sink sink);
  // The canvas's current scale and height, for converting positions.
  void SetCanvas(double pixelsPerCssPixel, int heightPixels);
  // Queues the back key (the browser's back came through the history entry).
  void QueueBack();

  glm::vec2 ToScreen(double cssX, double cssY) const;
  void Queue(const engine::Touch& touch);
  void QueueKey(engine::Key key);

  bool mouseDown = false;

 private:
  Sink sink_;
  double scale_ = 1.0;
  int height_ = 1;
};

}  // namespace platform::web
