#pragma once
// The display, in pixels with the origin at the bottom left. Process-wide: the front-end sets it
// from its window (or a test from the device it pretends to be). Defaults to a 1080 x 1920
// portrait phone without notches.

#include "engine/render/Rect.h"

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  static int width();
  static int height();
  // The part of the screen not covered by notches or rounded corners, in pixels.
  static Rect safeArea();

  // A new screen size; the safe area becomes the whole screen. Sizes below 1 pixel are refused
  // (logged as an error) because every projection divides by them.
  static void Set(int width, int height);
  // Kept as given except that it is clipped to the screen, so anchors computed from it stay
  // within 0..1.
  static void SetSafeArea(const Rect& area);
  // Back to the defaults; for tests.
  static void Reset();
};

}  // namespace engine
