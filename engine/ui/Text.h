#pragma once
// A text label on the interface: its string, drawn in its Graphic colour at fontSize canvas units
// (the height of a line), placed within its rectangle as alignment says. Text wider than the
// rectangle wraps at spaces and between Chinese characters; a line that still does not fit runs
// past the rectangle rather than losing characters.

#include <string>

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 48.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Shrinks a text too wide for its rectangle to fit on one line, down to half its fontSize,
  // instead of wrapping it (a caption on a ribbon).
  bool resizeTextForBestFit = false;
  // A rim around every glyph, in canvas units; 0 draws none. Keeps a label legible over the board.
  float outlineWidth = 0.0f;
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
};

}  // namespace engine
