/*
 * Draws icons by stacking plain shapes back to front, so the order of the calls decides what
 * covers what. Icons that take a centre and a size multiply their offsets and radii by that size;
 * the others use fixed coordinates in the painter's box and bring their own colours. Several run
 * their shapes twice, first as a shadow or outline, then in the real colour.
 */
#include <cmath>
#include <cstdint>

#include "game/look/Icons.h"

namespace game::look::icons {
namespace {

using engine::Color;
constexpr float kPi = 3.14159265f;
const Color kShadow{0.0f, 0.0f, 0.0f, 0.18f};

// A plate seen from above: a rim, a sunken well and a shine.
void Plate(UiPainter& p, glm::vec2 at, float r, const Color& c) {
  p.Circle(at + glm::vec2(0.0f, -0.06f * r), r, Color(0, 0, 0, 0.22f), 0.08f * r);
  p.Circle(at, r, Shade(c, -0.25f));
  p.Circle(at, r * 0.94f, c);
  p.Circle(at, r * 0.66f, Shade(c, -0.12f));
  // Shifted down by 0.03 r, this lighter disc leaves the darker one showing 0.09 r wide at the top
  // but 0.03 r at the bottom, so the well looks sunken.
  p.Circle(at + glm::vec2(0.0f, -0.03f * r), r * 0.6f, Shade(c, 0.08f));
  // The two angles are the gap's width and direction: 4.2 radians open around -2.3 leave about 2.1
  // of arc centred near 0.84, the upper right.
  p.Arc(at, r * 0.8f, 0.06f * r, 4.2f, -2.3f, Color(1, 1, 1, 0.55f));
}

}  // namespace

// The first pass lays the shadow 0.08 s lower, the second draws over it in c. The shaft ends at
// 0.2 s and the head starts at -0.04 s, so they join without a seam.
void ArrowRight(UiPainter& p, glm::vec2 at, float s, const Color& c) {
  for (int pass = 0; pass < 2; ++pass) {
    const glm::vec2 o = at + (pass == 0 ? glm::vec2(0.0f, -0.08f * s) : glm::vec2(0.0f));
    const Color k = pass == 0 ? kShadow : c;
    p.Box(o + glm::vec2(-0.3f * s, 0.0f), {0.5f * s, 0.2f * s}, 0.2f * s, k);
    p.Triangle(o + glm::vec2(0.38f * s, 0.0f), {0.42f * s, 0.62f * s}, 0.0f, 0.1f * s, k);
  }
}

void Play(UiPainter& p, glm::vec2 at, float s, const Color& c) {
  p.Triangle(at + glm::vec2(0.1f * s, -0.08f * s), {0.62f * s, 0.72f * s}, 0.0f, 0.14f * s,
             kShadow);
  p.Triangle(at + glm::vec2(0.1f * s, 0.0f), {0.62f * s, 0.72f * s}, 0.0f, 0.14f * s, c);
}

void Replay(UiPainter& p, glm::vec2 at, float s, const Color& c) {
  for (int pass = 0; pass < 2; ++pass) {
    const glm::vec2 o = at + (pass == 0 ? glm::vec2(0.0f, -0.08f * s) : glm::vec2(0.0f));
    const Color k = pass == 0 ? kShadow : c;
    // An almost closed circle, open at the upper right, with an arrowhead at its end.
    p.Arc(o, 0.62f * s, 0.26f * s, 1.3f, kPi * 0.28f, k);
    // The gap runs from about 13 to 88 degrees; the head's centre lies in it at about 51, pointing
    // right and some 22 degrees down.
    p.Triangle(o + glm::vec2(0.5f * s, 0.62f * s), {0.3f * s, 0.34f * s}, -kPi * 0.12f, 0.05f * s,
               k);
  }
}

void Flag(UiPainter& p, glm::vec2 at, float s, const Color& c) {
  for (int pass = 0; pass < 2; ++pass) {
    const glm::vec2 o = at + (pass == 0 ? glm::vec2(0.0f, -0.08f * s) : glm::vec2(0.0f));
    const Color k = pass == 0 ? kShadow : c;
    p.Box(o + glm::vec2(-0.45f * s, 0.0f), {0.09f * s, 0.85f * s}, 0.09f * s, k);
    p.Triangle(o + glm::vec2(0.05f * s, 0.38f * s), {0.48f * s, 0.4f * s}, 0.0f, 0.08f * s, k);
  }
}

void Gear(UiPainter& p, glm::vec2 at, float s, const Color& c, const Color& hole) {
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4.0f;
    const glm::vec2 dir(std::cos(a), std::sin(a));
    // Turned by its own angle, each tooth lies along the radius from 0.48 s to 0.96 s; the disc
    // drawn next hides the inner part.
    p.Box(at + dir * 0.72f * s, {0.24f * s, 0.2f * s}, 0.06f * s, c, c, 0.0f, a);
  }
  p.Circle(at, 0.75f * s, c);
  // A painted disc, not a cut-out: `hole` has to match what lies behind the gear.
  p.Circle(at, 0.32f * s, hole);
}

void Speaker(UiPainter& p, glm::vec2 at, float s, const Color& c) {
  p.Box(at + glm::vec2(-0.55f * s, 0.0f), {0.2f * s, 0.25f * s}, 0.06f * s, c);
  p.Triangle(at + glm::vec2(-0.3f * s, 0.0f), {0.32f * s, 0.55f * s}, kPi, 0.05f * s, c);
  p.Arc(at + glm::vec2(0.05f * s, 0.0f), 0.32f * s, 0.1f * s, kPi * 1.3f, kPi, c);
  p.Arc(at + glm::vec2(0.05f * s, 0.0f), 0.62f * s, 0.1f * s, kPi * 1.3f, kPi, c);
}

void Vibrate(UiPainter& p, glm::vec2 at, float s, const Color& c) {
  p.Box(at, {0.32f * s, 0.58f * s}, 0.1f * s, c);
  p.Box(at, {0.22f * s, 0.44f * s}, 0.04f * s, Color(1, 1, 1, 0.85f));
  for (float side : {-1.0f, 1.0f}) {
    for (float y : {-0.25f, 0.25f}) {
      p.Box(at + glm::vec2(side * 0.6f * s, y * s), {0.07f * s, 0.16f * s}, 0.07f * s, c);
    }
  }
}

void MysteryPlate(UiPainter& p) {
  p.Circle({0.0f, 0.0f}, 0.98f, Hex(0xFFE9B0, 0.9f), 0.05f);
  Plate(p, {0.0f, 0.0f}, 0.78f, Hex(0xB58CFF));
  p.Glyph('?', {0.0f, 0.02f}, 0.95f, Color(1.0f), 0.08f, Hex(0x5B3AA8));
}

void MysteryTray(UiPainter& p) {
  p.Circle({0.0f, 0.0f}, 0.98f, Hex(0xFFE9B0, 0.9f), 0.05f);
  p.Box({0.0f, -0.08f}, {0.76f, 0.7f}, 0.18f, Color(0, 0, 0, 0.25f), Color(0, 0, 0, 0.25f), 0.06f);
  p.Box({0.0f, 0.0f}, {0.76f, 0.7f}, 0.18f, Hex(0xC98A4B));
  p.Box({0.0f, 0.0f}, {0.7f, 0.64f}, 0.14f, Hex(0xE2A866), Hex(0xCF8F4E));
  // The wells reach 0.58 across and 0.54 up, the lid only 0.5 and 0.44, so their outer edges peek
  // out around it.
  for (float x : {-0.34f, 0.34f}) {
    for (float y : {-0.3f, 0.3f}) p.Circle({x, y}, 0.24f, Hex(0xB97A3D));
  }
  // The lid that hides what lies in the tray.
  p.Box({0.0f, 0.0f}, {0.5f, 0.44f}, 0.12f, Hex(0x7A5AF0), Hex(0x5B3AC8));
  p.Glyph('?', {0.0f, 0.02f}, 0.8f, Color(1.0f), 0.06f, Hex(0x3B2590));
}

void TwinPlate(UiPainter& p) {
  p.Circle({0.0f, 0.0f}, 0.98f, Hex(0xFFE9B0, 0.9f), 0.05f);
  // Two plates of one colour held together by a connector: they travel as a pair.
  p.Box({0.0f, 0.0f}, {0.36f, 0.1f}, 0.1f, Hex(0x9C6B3C));
  // With centres at 0.42 either side and radius 0.42 the plates just touch; the clasp drawn last
  // covers that point.
  Plate(p, {-0.42f, 0.0f}, 0.42f, Hex(0x5CC8FF));
  Plate(p, {0.42f, 0.0f}, 0.42f, Hex(0x5CC8FF));
  p.Box({0.0f, 0.0f}, {0.16f, 0.09f}, 0.09f, Hex(0xFFD45C));
}

// Wider than the unit circle: the badge reaches 1.79 to the right, so the picture needs a wide
// box.
void NoRoom(UiPainter& p) {
  // A dock with every place taken, and a warning badge.
  p.Box({0.0f, -0.08f}, {1.6f, 0.5f}, 0.3f, Color(0, 0, 0, 0.22f), Color(0, 0, 0, 0.22f), 0.06f);
  p.Box({0.0f, 0.0f}, {1.6f, 0.5f}, 0.3f, Hex(0xB97A3D));
  p.Box({0.0f, 0.02f}, {1.52f, 0.42f}, 0.24f, Hex(0xE2A866), Hex(0xCF8F4E));
  const std::uint32_t colors[] = {0xFF6B6B, 0x5CC8FF, 0xFFD45C, 0x7BE07B, 0xB58CFF};
  // The bound must match the number of colours. Centres run from -1.2 to 1.2 in steps of 0.6,
  // twice the radius, so neighbours touch.
  for (int i = 0; i < 5; ++i) {
    Plate(p, {-1.2f + 0.6f * static_cast<float>(i), 0.02f}, 0.3f, Hex(colors[i]));
  }
  const glm::vec2 badge(1.45f, 0.55f);
  p.Circle(badge + glm::vec2(0.0f, -0.04f), 0.34f, Color(0, 0, 0, 0.25f), 0.04f);
  p.Circle(badge, 0.34f, Hex(0xFF5A5F));
  p.Box(badge + glm::vec2(0.0f, 0.06f), {0.055f, 0.15f}, 0.05f, Color(1.0f));
  p.Circle(badge + glm::vec2(0.0f, -0.18f), 0.06f, Color(1.0f));
}

void ExitDoor(UiPainter& p) {
  p.Circle({0.0f, 0.0f}, 0.98f, Hex(0xFFE9B0, 0.9f), 0.05f);
  p.Box({-0.15f, -0.06f}, {0.42f, 0.68f}, 0.12f, Color(0, 0, 0, 0.2f), Color(0, 0, 0, 0.2f), 0.05f);
  p.Box({-0.15f, 0.0f}, {0.42f, 0.68f}, 0.12f, Hex(0x8A5A2B));
  p.Box({-0.15f, 0.0f}, {0.34f, 0.6f}, 0.08f, Hex(0xD99A5B), Hex(0xB97A3D));
  p.Circle({0.08f, -0.02f}, 0.06f, Hex(0xFFD45C));
  // The way out.
  p.Box({0.42f, -0.3f}, {0.26f, 0.1f}, 0.1f, Hex(0x35B44A));
  p.Triangle({0.7f, -0.3f}, {0.2f, 0.26f}, 0.0f, 0.04f, Hex(0x35B44A));
}

void HardLevel(UiPainter& p) {
  p.Circle({0.0f, 0.0f}, 0.98f, Hex(0xFFE0D0, 0.9f), 0.05f);
  // A flame: a round body drawn up to a point, and a hotter core inside.
  const auto flame = [&](glm::vec2 at, float r, const Color& top, const Color& bottom) {
    // The point goes first so that the round body covers its base: it rises from 0.1 r to 2 r
    // above the centre.
    p.Triangle(at + glm::vec2(0.0f, r * 1.05f), {r * 0.95f, r * 0.86f}, kPi * 0.5f, r * 0.1f, top);
    p.Box(at, {r, r}, r, top, bottom);
  };
  flame({0.0f, -0.3f}, 0.5f, Hex(0xFF7A3D), Hex(0xE0483A));
  flame({0.0f, -0.38f}, 0.3f, Hex(0xFFE066), Hex(0xFFB21F));
}

// The outlines of all parts are drawn before the skin of any, so the second pass hides the lines
// where parts overlap and one silhouette remains. Outlining part by part would leave seams across
// the hand.
void TutorialHand(UiPainter& p, float turn) {
  // Drawn pointing up, then turned by `turn` (radians, anticlockwise) about the picture's centre.
  const float c = std::cos(turn), s = std::sin(turn);
  // Moves only a shape's centre, so each box also needs `turn` as its own angle. For pi / 2 the
  // fingertip at (-0.18, 0.8) lands at (-0.8, -0.18), pointing left.
  const auto at = [c, s](glm::vec2 v) { return glm::vec2(v.x * c - v.y * s, v.x * s + v.y * c); };
  const Color outline = Hex(0x4A3B66);
  const Color skin = Hex(0xFFF4E8);
  for (int pass = 0; pass < 2; ++pass) {
    const float g = pass == 0 ? 0.07f : 0.0f;  // the outline pass is a little larger
    const Color k = pass == 0 ? outline : skin;
    p.Box(at({-0.18f, 0.3f}), {0.15f + g, 0.5f + g}, 0.15f + g, k, k, 0.0f, turn);  // index finger
    p.Box(at({0.12f, -0.32f}), {0.46f + g, 0.42f + g}, 0.28f + g, k, k, 0.0f, turn);  // palm
    p.Box(at({-0.38f, -0.28f}), {0.12f + g, 0.26f + g}, 0.12f + g, k, k, 0.0f,
          0.7f + turn);  // thumb
    for (float x : {0.08f, 0.34f})
      p.Box(at({x, 0.06f}), {0.13f + g, 0.2f + g}, 0.13f + g, k, k, 0.0f, turn);
  }
  p.Box(at({-0.18f, 0.66f}), {0.08f, 0.08f}, 0.06f, Hex(0xFFD8C2), Hex(0xFFD8C2), 0.0f,
        turn);  // the nail
}

}  // namespace game::look::icons
