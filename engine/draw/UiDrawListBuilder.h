#pragma once
// Turns the scene's interface into a draw list, every frame.
//
// Every enabled Canvas on an active object is drawn, lower sortingOrder first; within a canvas,
// objects are drawn parent before child and siblings in order, so later ones lie on top. Only
// shown objects with enabled graphics take part: a hidden panel adds nothing. An Image draws the
// picture its sprite names (the look's picture table), tinted by its colour and cut to its fill
// amount from the left; an Image whose sprite has no picture draws a plain rounded box in its
// colour. A Text draws its glyphs; characters the atlas lacks are left out and logged once each.
//
// A shown Text outside any canvas is a label in the world (a dock's unlock level): it is drawn
// first, under the canvases, centred where the main camera sees its object, at its font size in
// the units of the first canvas; behind the camera it is not drawn.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/draw/GlyphAtlas.h"
#include "engine/draw/Look.h"
#include "engine/draw/TextLayout.h"
#include "engine/draw/UiDrawList.h"
#include "engine/render/Rect.h"

namespace engine {
class Graphic;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace engine::draw {

// What one graphic added to the list: for tests and for tools that point at a picture.
struct UiDrawItem {
  const engine::Graphic* graphic = nullptr;
  engine::Rect rect;  // its rectangle on the screen, pixels
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
};

class UiDrawListBuilder {
 public:
  // `atlas` may be empty: texts are then left out (the renderer's Init refuses to run without one).
  // `pictures` names what each image's sprite is drawn as; without it, or for a name it lacks, an
  // image is a plain box in its colour (warned about once per name). Both must outlive the builder.
  UiDrawListBuilder(const GlyphAtlas* atlas, const PictureTable* pictures)
      : atlas_(atlas), pictures_(pictures) {}

  // Rebuilds `out` for a screen of `screen` pixels.
  void Build(engine::Scene& scene, glm::vec2 screen, UiDrawList& out);
  const std::vector<UiDrawItem>& items() const { return items_; }
  // Forgets the texts laid out and the pictures painted so far; for when the atlas they were made
  // with changed.
  void ForgetLaidTexts() {
    laidTexts_.clear();
    paintedImages_.clear();
  }

 private:
  void Visit(engine::GameObject& object, UiDrawList& out);
  void DrawWorldTexts(engine::Scene& scene, float scale, UiDrawList& out);
  void DrawText(const engine::Text& text, const engine::Rect& box, float scale, UiDrawList& out);
  // `known`: whether the look has a picture by the image's sprite name.
  void DrawImage(const engine::Image& image, const engine::Rect& box, UiDrawList& out, bool& known);
  void DrawGraphic(const engine::Graphic& graphic, UiDrawList& out);
  void ReportMissing(const engine::Graphic& graphic, char32_t cp);

  // A text's glyphs as last laid out, kept while it is drawn the same way in the same place:
  // laying a text out again in every frame costs more than all its other drawing.
  struct LaidText {
    std::string text;
    engine::Rect box;
    TextStyle style;
    std::vector<UiVertex> corners;  // four per glyph quad
    bool used = false;              // drawn in this frame
  };

  // An image's quads as last painted, kept while it is drawn the same way in the same place.
  // What a picture is painted from.
  struct ImageLook {
    std::string sprite;
    engine::Rect box, screen;
    engine::Color color{0.0f};
    bool isOn = true, pressed = false;
    bool operator==(const ImageLook&) const = default;
  };
  struct PaintedImage {
    bool painted = false;
    ImageLook look;
    bool known = false;
    std::vector<UiVertex> corners;  // four per quad
    bool used = false;              // drawn in this frame
  };
  template <class Map>
  static void ForgetUnused(Map& kept) {
    for (auto it = kept.begin(); it != kept.end();) {
      if (!it->second.used) {
        it = kept.erase(it);
      } else {
        it->second.used = false;
        ++it;
      }
    }
  }

  const GlyphAtlas* atlas_;
  const PictureTable* pictures_;
  engine::Rect screen_;
  std::vector<UiDrawItem> items_;
  std::unordered_set<char32_t> reported_;
  std::unordered_set<std::string> unknownSprites_;
  std::unordered_map<const engine::Text*, LaidText> laidTexts_;
  std::unordered_map<const engine::Image*, PaintedImage> paintedImages_;
};

}  // namespace engine::draw
