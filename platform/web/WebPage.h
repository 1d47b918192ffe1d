#pragma once
// What the game asks of the page around it: the canvas's size and the safe area, the back key's
// history entry, vibration, the loading view and the in-page error message. Each call reaches the
// page's JavaScript; none of them holds game logic.

#include <string>

#include <glm/glm.hpp>

#include "engine/render/Rect.h"

namespace platform::web {

struct CanvasSize {
  int width = 1;   // drawing-buffer pixels
  int height = 1;  //
  double pixelsPerCssPixel = 1.0;
};

// Sizes the canvas's drawing buffer to the visual viewport at the device pixel ratio and answers
// the size it now has. Cheap when nothing changed, so it runs every frame (rotation, the address
// bar sliding away and a desktop window's resize all land here).
CanvasSize FitCanvas();
// The safe area from the page's env(safe-area-inset-*), in drawing-buffer pixels with the origin
// at the bottom left, as engine::Screen wants it.
engine::Rect SafeArea(const CanvasSize& canvas);
// Keeps one history entry of our own, so the browser's back comes to the game as the back key
// (and the page stays) instead of leaving it. BackPressed() answers and clears whether a back
// came since the last call.
void InstallBackEntry();
bool BackPressed();
// A vibration of `milliseconds` where the browser can vibrate; nothing elsewhere.
void Vibrate(int milliseconds);
// The first frame is on screen: the page hides its loading view.
void NotifyFirstFrame();
// Shows `message` in the page itself (not only in the console), over the canvas.
void ShowError(const char* message);
// The browser's language (navigator.language, "zh-CN", "en-US"); "" when it names none.
std::string BrowserLanguage();
// After the game has quit: the page's "progress saved" screen over the canvas, with the texts
// given (in the language in use) and a control that plays again by loading the page anew.
void ShowSaved(const std::string& caption, const std::string& text, const std::string& playAgain);

}  // namespace platform::web
