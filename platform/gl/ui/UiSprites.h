#pragma once
// The interface's pictures, by the sprite names the scene gives its images: each drawn by our own
// code out of signed-distance shapes (UiPainter), so they scale to any screen without a texture.

#include <string_view>

#include "platform/gl/ui/UiPainter.h"

namespace platform::gl {

// What a picture may show besides its name: the state of the control it belongs to.
struct SpriteState {
  bool isOn = true;      // a toggle's switch
  bool pressed = false;  // a finger is down on the control: it sinks onto its lip
  // The whole screen, pixels: a modal backdrop dims all of it, notch and rounded corners included,
  // though its panel is laid out in the safe area.
  engine::Rect screen;
};

// Draws the picture named `sprite`. Returns false for a name no picture has; nothing is drawn
// then (the caller decides what stands in for it).
bool DrawSprite(UiPainter& painter, std::string_view sprite, const SpriteState& state);

// Pictures of the interface's icons, on their own (UiIcons.cpp); each fills the unit circle.
namespace icons {
void ArrowRight(UiPainter& p, glm::vec2 at, float size, const engine::Color& c);
void Play(UiPainter& p, glm::vec2 at, float size, const engine::Color& c);
void Replay(UiPainter& p, glm::vec2 at, float size, const engine::Color& c);
void Flag(UiPainter& p, glm::vec2 at, float size, const engine::Color& c);
void Gear(UiPainter& p, glm::vec2 at, float size, const engine::Color& c,
          const engine::Color& hole);
void Speaker(UiPainter& p, glm::vec2 at, float size, const engine::Color& c);
void Vibrate(UiPainter& p, glm::vec2 at, float size, const engine::Color& c);
void MysteryPlate(UiPainter& p);
void MysteryTray(UiPainter& p);
void TwinPlate(UiPainter& p);
// Pointing up; turned anticlockwise by `turn` radians (pi / 2: pointing left).
void TutorialHand(UiPainter& p, float turn = 0.0f);
void NoRoom(UiPainter& p);
void ExitDoor(UiPainter& p);
void HardLevel(UiPainter& p);
}  // namespace icons

}  // namespace platform::gl
