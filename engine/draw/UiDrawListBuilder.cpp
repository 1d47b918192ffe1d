/*
 * Walks the scene's interface and adds its quads to the draw list, noting in items_ which quads
 * came from which graphic. Build draws the world texts first, then each canvas's object tree
 * through Visit and DrawGraphic, which hands over to DrawImage or DrawText. Those two keep the
 * vertices of their last drawing per graphic and add them again while the inputs are equal. Each
 * drawing marks its entry as used, and the end of Build drops the unmarked ones, so the caches
 * hold just what the latest frame showed.
 */
#include "engine/draw/UiDrawListBuilder.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/draw/TextLayout.h"
#include "engine/render/Camera.h"
#include "engine/storage/NumberText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace engine::draw {
namespace {

// How much the element is scaled on the screen beyond the canvas (a panel popping open).
float ElementScale(const engine::RectTransform& rect) {
  const engine::Rect own = rect.rect();
  const engine::Rect onCanvas = rect.canvasRect();
  // A rectangle 200 high that measures 100 on the canvas gives 0.5. Width stands in when the
  // height is zero, and with both zero the scale is 0.
  if (own.height > 0.0f) return onCanvas.height / own.height;
  if (own.width > 0.0f) return onCanvas.width / own.width;
  return 0.0f;
}

// The image's picture (or a plain box when `pictures` has none by its sprite's name); answers
// whether it had one.
bool PaintImage(const engine::Image& image, const engine::Rect& box, const SpriteState& state,
                const GlyphAtlas* atlas, const PictureTable* pictures, UiDrawList& out) {
  UiPainter painter(out, box, image.color, atlas);
  if (pictures != nullptr) {
    if (auto found = pictures->find(image.sprite); found != pictures->end()) {
      found->second(painter, state);
      return true;
    }
  }
  const glm::vec2 h = painter.halfExtent();
  // The radius is in the painter's unit, half the shorter side: 7.5 pixels for a box of 200 by
  // 100.
  painter.Box({0.0f, 0.0f}, h, 0.15f, engine::Color(1.0f));
  return false;
}

// Decides whether kept glyphs may be reused, so a field added to TextStyle has to be compared here
// too, or a change in it would leave the old glyphs on the screen.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.size == b.size && a.alignment == b.alignment && a.bestFit == b.bestFit &&
         a.color == b.color && a.outline == b.outline && a.outlineColor == b.outlineColor;
}

}  // namespace

void UiDrawListBuilder::Build(engine::Scene& scene, glm::vec2 screen, UiDrawList& out) {
  out.Reset(screen);
  screen_ = {0.0f, 0.0f, screen.x, screen.y};
  items_.clear();
  // The canvases that hold a shown graphic, found from the graphics rather than by looking at
  // every object of the scene: a large board has far more objects than the interface.
  std::vector<engine::Canvas*> canvases;
  for (const engine::Graphic* g : scene.GetSystem<engine::UISystem>().graphics()) {
    const engine::RectTransform* rect = g->rectTransform();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (canvas && canvas->isActiveAndEnabled() &&
        std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) {
      canvases.push_back(canvas);
    }
  }
  // Being stable, the sort leaves canvases of equal sortingOrder in the order in which their
  // graphics were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
  // Runs after the sort, so front() is the lowest canvas; without a canvas the scale is 1.
  DrawWorldTexts(scene, canvases.empty() ? 1.0f : canvases.front()->scaleFactor(), out);
  for (engine::Canvas* canvas : canvases) Visit(*canvas->gameObject(), out);
  // A text or picture not drawn in this frame is made again when it is (it may be gone for
  // good, and another may come to have its address).
  ForgetUnused(laidTexts_);
  // Forgetting also clears the marks of the entries that stay, so both calls must follow all
  // drawing of the frame.
  ForgetUnused(paintedImages_);
}

void UiDrawListBuilder::DrawImage(const engine::Image& image, const engine::Rect& box,
                                  UiDrawList& out, bool& known) {
  const bool cut = image.fillAmount() < 1.0f;
  // The fill cuts by clip and leaves the box whole: at 0.25 a box 200 wide keeps its first 50
  // pixels. The kept quads therefore don't depend on the fill amount.
  if (cut) out.PushClip({box.x, box.y, box.width * image.fillAmount(), box.height});
  SpriteState state;
  state.screen = screen_;
  if (const auto* toggle = image.gameObject()->GetComponent<engine::Toggle>()) {
    state.isOn = toggle->isOn();
  }
  if (const auto* control = image.gameObject()->GetComponent<engine::Selectable>()) {
    state.pressed = image.gameObject()->scene().GetSystem<engine::UISystem>().IsPressed(control);
  }
  if (out.clipEmpty()) {
    // Painted just to learn whether the sprite has a picture. Storing the result would keep zero
    // quads under a look that still matches once the clip opens, and the image would stay
    // invisible.
    known = PaintImage(image, box, state, atlas_, pictures_, out);
  } else {
    // A picture is drawn from its box, colour and state alone, so one that stands still is the
    // same quads as in the last frame.
    PaintedImage& painted = paintedImages_[&image];
    painted.used = true;
    // Has to hold all that a picture may read. A field added to SpriteState but not to ImageLook
    // would change without the image being painted again.
    ImageLook look{image.sprite, box, screen_, image.color, state.isOn, state.pressed};
    // The painted flag tells a new entry, which has no quads yet, from one whose stored look
    // really matches.
    if (painted.painted && painted.look == look) {
      out.AddQuads(painted.corners.data(), painted.corners.size() / 4);
      known = painted.known;
    } else {
      // An index and not a pointer, because painting may reallocate the vertices.
      const std::size_t from = out.vertices.size();
      known = PaintImage(image, box, state, atlas_, pictures_, out);
      painted.painted = true;
      painted.look = std::move(look);
      painted.known = known;
      painted.corners.assign(out.vertices.begin() + static_cast<std::ptrdiff_t>(from),
                             out.vertices.end());
    }
  }
  if (cut) out.PopClip();
}

void UiDrawListBuilder::DrawWorldTexts(engine::Scene& scene, float scale, UiDrawList& out) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  for (const engine::Graphic* graphic : scene.GetSystem<engine::UISystem>().graphics()) {
    const auto* text = dynamic_cast<const engine::Text*>(graphic);
    if (!text || !text->isActiveAndEnabled() || text->text.empty()) continue;
    const engine::RectTransform* rect = text->rectTransform();
    // Texts on a canvas are left to Visit; drawing them here as well would show them twice.
    if (rect && rect->canvas()) continue;
    const glm::vec3 at = camera->WorldToScreenPoint(text->gameObject()->transform().position());
    if (at.z <= 0.0f) continue;
    // The box is 600 canvas units wide and two font sizes high: at scale 0.5 and font size 40 it
    // is 300 by 40 pixels, centred on the projected point.
    const float w = 600.0f * scale, h = text->fontSize * 2.0f * scale;
    UiDrawItem item;
    item.graphic = text;
    item.rect = {at.x - w * 0.5f, at.y - h * 0.5f, w, h};
    item.firstQuad = static_cast<std::uint32_t>(out.quadCount());
    DrawText(*text, item.rect, scale, out);
    item.quadCount = static_cast<std::uint32_t>(out.quadCount()) - item.firstQuad;
    items_.push_back(item);
  }
}

void UiDrawListBuilder::DrawText(const engine::Text& text, const engine::Rect& box, float scale,
                                 UiDrawList& out) {
  if (!atlas_ || text.text.empty()) return;
  TextStyle style;
  style.size = text.fontSize * scale;
  style.alignment = text.alignment;
  style.bestFit = text.resizeTextForBestFit;
  style.color = text.color;
  style.outline = text.outlineWidth * scale;
  style.outlineColor = text.outlineColor;
  // The outline fades with its text: an outline alpha of 0.5 on a text at 0.5 is drawn at 0.25.
  style.outlineColor.w *= text.color.w;
  const auto missing = [&](char32_t cp) { ReportMissing(text, cp); };
  // Under an empty clip the list keeps no quad, so there is nothing to keep for later frames.
  if (out.clipEmpty()) {
    // The layout still runs for its callback, so characters the atlas lacks are reported even
    // while the text is clipped away.
    AddText(out, *atlas_, text.text, box, style, missing);
    return;
  }
  LaidText& laid = laidTexts_[&text];
  laid.used = true;
  // A new entry can't match by accident, since its text is empty and empty texts returned above.
  // The atlas isn't compared, which is why ForgetLaidTexts must be called when it changes.
  if (laid.text == text.text && laid.box == box && SameStyle(laid.style, style)) {
    out.AddQuads(laid.corners.data(), laid.corners.size() / 4);
    return;
  }
  const std::size_t from = out.vertices.size();
  AddText(out, *atlas_, text.text, box, style, missing);
  laid.text = text.text;
  laid.box = box;
  laid.style = style;
  laid.corners.assign(out.vertices.begin() + static_cast<std::ptrdiff_t>(from), out.vertices.end());
}

void UiDrawListBuilder::Visit(engine::GameObject& object, UiDrawList& out) {
  // An inactive object hides its whole subtree, whereas a disabled graphic below hides only itself
  // and its children are still visited.
  if (!object.activeSelf() || object.isDestroying()) return;
  for (const auto& component : object.components()) {
    const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
    if (graphic && graphic->enabled()) DrawGraphic(*graphic, out);
  }
  for (engine::Transform* child : object.transform().children()) {
    // A canvas inside a canvas is drawn in its own turn.
    if (!child->gameObject()->GetComponent<engine::Canvas>()) Visit(*child->gameObject(), out);
  }
}

void UiDrawListBuilder::DrawGraphic(const engine::Graphic& graphic, UiDrawList& out) {
  const engine::RectTransform* rect = graphic.rectTransform();
  const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  // Fully transparent graphics and, below, empty boxes get no entry in items_.
  if (!rect || !canvas || graphic.color.w <= 0.0f) return;
  const engine::Rect box = rect->screenRect();
  if (box.width <= 0.0f || box.height <= 0.0f) return;
  UiDrawItem item;
  item.graphic = &graphic;
  item.rect = box;
  item.firstQuad = static_cast<std::uint32_t>(out.quadCount());
  if (const auto* image = dynamic_cast<const engine::Image*>(&graphic)) {
    bool known = true;
    DrawImage(*image, box, out, known);
    // An empty sprite name gets the plain box without a warning. The insert succeeds once per
    // name, which keeps the log from filling each frame.
    if (!known && !image->sprite.empty() && unknownSprites_.insert(image->sprite).second) {
      engine::Log::Warning("Interface: no picture is named \"" + image->sprite + "\" (on \"" +
                           graphic.gameObject()->name + "\"); drawn as a plain box");
    }
  } else if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
    // Canvas scale 2 on a panel shown at half size gives 1, so the letters shrink along with the
    // panel.
    DrawText(*text, box, canvas->scaleFactor() * ElementScale(*rect), out);
  }
  item.quadCount = static_cast<std::uint32_t>(out.quadCount()) - item.firstQuad;
  // Added even with a quadCount of 0, as for a graphic that is clipped away entirely.
  items_.push_back(item);
}

void UiDrawListBuilder::ReportMissing(const engine::Graphic& graphic, char32_t cp) {
  // One set serves all texts, so the log names only the first object that lacked the character.
  // ForgetLaidTexts doesn't empty it.
  if (!reported_.insert(cp).second) return;
  const std::string code = "U+" + engine::HexDigits(static_cast<unsigned>(cp), 4);
  engine::Log::Warning("Interface: character " + code + " of the text on \"" +
                       graphic.gameObject()->name + "\" is not in the glyph atlas; left out");
}

}  // namespace engine::draw
