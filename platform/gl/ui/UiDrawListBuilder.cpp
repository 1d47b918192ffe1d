/*
 * Turns a scene's interface into one flat list of quads in painting order. Build empties the list
 * and the item records, sorts the active canvases and has Visit walk each one depth first, so a
 * parent lands beneath its children. DrawGraphic sends an image to the sprite painter or a text to
 * the text layout, then records which run of quads came of it. The sprite names and characters
 * already warned about are kept across builds.
 */
#include "platform/gl/ui/UiDrawListBuilder.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/gl/ui/TextLayout.h"
#include "platform/gl/ui/UiSprites.h"

namespace platform::gl {
namespace {

// How much the element is scaled on the screen beyond the canvas (a panel popping open).
float ElementScale(const engine::RectTransform& rect) {
  // Height stands for the whole scale: an element 100 high that shows as 50 gives 0.5. Width
  // serves only when there is no positive height, and with neither the result is 0 instead of a
  // division by zero.
  const engine::Rect own = rect.rect();
  const engine::Rect onCanvas = rect.canvasRect();
  if (own.height > 0.0f) return onCanvas.height / own.height;
  if (own.width > 0.0f) return onCanvas.width / own.width;
  return 0.0f;
}

void DrawImage(const engine::Image& image, const engine::Rect& box, const GlyphAtlas* atlas,
               UiDrawList& out, bool& known) {
  const bool cut = image.fillAmount() < 1.0f;
  // The picture is still laid out in the full box and is cut off at the right, not squeezed: with
  // x 100, width 200 and fill 0.25 the clip runs from 100 to 150. PopClip hangs on the same flag,
  // which keeps the clip stack balanced.
  if (cut) out.PushClip({box.x, box.y, box.width * image.fillAmount(), box.height});
  UiPainter painter(out, box, image.color, atlas);
  SpriteState state;
  if (const auto* toggle = image.gameObject()->GetComponent<engine::Toggle>()) {
    state.isOn = toggle->isOn();
  }
  known = DrawSprite(painter, image.sprite, state);
  if (!known) {
    const glm::vec2 h = painter.halfExtent();
    painter.Box({0.0f, 0.0f}, h, 0.15f, engine::Color(1.0f));
  }
  if (cut) out.PopClip();
}

}  // namespace

void UiDrawListBuilder::Build(engine::Scene& scene, glm::vec2 screen, UiDrawList& out) {
  out.Reset(screen);
  items_.clear();
  std::vector<engine::Canvas*> canvases;
  for (engine::GameObject* o : scene.objects()) {
    auto* canvas = o->GetComponent<engine::Canvas>();
    if (canvas && canvas->isActiveAndEnabled()) canvases.push_back(canvas);
  }
  // Stable, so canvases with equal sortingOrder keep their scene order and do not swap places
  // between frames.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
  for (engine::Canvas* canvas : canvases) Visit(*canvas->gameObject(), out);
}

// Looking at activeSelf is enough, because the walk comes down from the canvas and an inactive
// object ends it for its whole subtree.
void UiDrawListBuilder::Visit(engine::GameObject& object, UiDrawList& out) {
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
  if (!rect || !canvas || graphic.color.w <= 0.0f) return;
  const engine::Rect box = rect->screenRect();
  if (box.width <= 0.0f || box.height <= 0.0f) return;
  UiDrawItem item;
  item.graphic = &graphic;
  item.rect = box;
  item.firstQuad = static_cast<std::uint32_t>(out.quadCount());
  if (const auto* image = dynamic_cast<const engine::Image*>(&graphic)) {
    bool known = true;
    DrawImage(*image, box, atlas_, out, known);
    // The insert succeeds only for a name not met before, so a missing picture is logged once and
    // not every frame.
    if (!known && !image->sprite.empty() && unknownSprites_.insert(image->sprite).second) {
      engine::Log::Warning("Interface: no picture is named \"" + image->sprite + "\" (on \"" +
                           graphic.gameObject()->name + "\"); drawn as a plain box");
    }
  } else if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
    if (atlas_ && !text->text.empty()) {
      // A font size of 40 on a canvas scaled by 1.5, in a panel popped half open, comes out as 40
      // * 1.5 * 0.5 = 30 pixels.
      const float scale = canvas->scaleFactor() * ElementScale(*rect);
      TextStyle style;
      style.size = text->fontSize * scale;
      style.alignment = text->alignment;
      style.color = text->color;
      style.outline = text->outlineWidth * scale;
      style.outlineColor = text->outlineColor;
      // The outline fades with its text: outline alpha 0.8 on text alpha 0.5 gives 0.4.
      style.outlineColor.w *= text->color.w;
      AddText(out, *atlas_, text->text, box, style,
              [&](char32_t cp) { ReportMissing(graphic, cp); });
    }
  }
  // A graphic that took the list from 10 quads to 14 gets firstQuad 10 and quadCount 4; an empty
  // text gets an item with count 0.
  item.quadCount = static_cast<std::uint32_t>(out.quadCount()) - item.firstQuad;
  items_.push_back(item);
}

void UiDrawListBuilder::ReportMissing(const engine::Graphic& graphic, char32_t cp) {
  // One warning per character for the builder's whole life, so only the first text that lacks it
  // is named.
  if (!reported_.insert(cp).second) return;
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  engine::Log::Warning(std::string("Interface: character ") + code + " of the text on \"" +
                       graphic.gameObject()->name + "\" is not in the glyph atlas; left out");
}

}  // namespace platform::gl
