#pragma once
// The interface's icons, drawn out of signed-distance shapes (engine::draw::UiPainter): the pieces
// the pictures of GamePictures.cpp are made of. Each fills the unit circle at `at`, scaled by
// `size`, unless it takes the painter's whole box.

#include <glm/glm.hpp>

#include "engine/draw/UiPainter.h"
#include "engine/render/Color.h"

namespace game::look {

using engine::draw::Hex;
using engine::draw::Shade;
using engine::draw::UiPainter;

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

}  // namespace game::look
