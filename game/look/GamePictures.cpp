#include "game/look/GamePictures.h"

#include "game/look/Icons.h"

namespace game::look {
namespace {

using engine::Color;
using engine::draw::SpriteState;

const Color kWhite{1.0f};

void Backdrop(UiPainter& p, const SpriteState& s) {
  p.ScreenBox(s.screen.width > 0.0f ? s.screen : p.box(), Hex(0x1B1F3B, 0.55f),
              Hex(0x1B1F3B, 0.7f));
}

void Window(UiPainter& p, const SpriteState&) {
  const glm::vec2 h = p.halfExtent() - glm::vec2(0.04f);
  const float r = 0.16f;
  p.Box({0.0f, -0.05f}, h, r, Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.35f), 0.07f);
  p.Box({0.0f, 0.0f}, h + glm::vec2(0.025f), r + 0.02f, Hex(0xF4C98E));
  p.Box({0.0f, 0.0f}, h, r, Hex(0xFFFDF6), Hex(0xFDEBD2));
  // A ribbon across the top for the caption.
  const glm::vec2 band(h.x - 0.07f, 0.15f);
  const glm::vec2 at(0.0f, h.y - 0.22f);
  p.Box(at - glm::vec2(0.0f, 0.03f), band, 0.12f, Hex(0xD9651E));
  p.Box(at, band, 0.12f, Hex(0xFFB347), Hex(0xFF8A2B));
  p.Box(at + glm::vec2(0.0f, band.y * 0.5f), {band.x - 0.08f, band.y * 0.3f}, 0.05f,
        Color(1, 1, 1, 0.28f));
}

// A pill button with a darker lip under it and a gloss on top; the icon comes after. Pressed, the
// face sinks onto its lip (and the icon with it) and darkens a little.
void Pill(UiPainter& p, const SpriteState& s, Color top, Color bottom) {
  const glm::vec2 h = p.halfExtent() - glm::vec2(0.06f, 0.1f);
  p.Box({0.0f, -0.14f}, h, 1.0f, Color(0, 0, 0, 0.25f), Color(0, 0, 0, 0.25f), 0.08f);
  p.Box({0.0f, -0.1f}, h, 1.0f, Shade(bottom, -0.3f));
  if (s.pressed) {
    p.Shift({0.0f, -0.08f});
    top = Shade(top, -0.08f);
    bottom = Shade(bottom, -0.08f);
  }
  p.Box({0.0f, 0.0f}, h, 1.0f, top, bottom);
  p.Box({0.0f, h.y * 0.45f}, {h.x - 0.35f, h.y * 0.28f}, 1.0f, Color(1, 1, 1, 0.32f),
        Color(1, 1, 1, 0.08f));
}

const Color kGreenTop = Hex(0x7BE07B), kGreenBottom = Hex(0x35B44A);
const Color kOrangeTop = Hex(0xFFC25A), kOrangeBottom = Hex(0xF2891E);
const Color kRedTop = Hex(0xFF8A80), kRedBottom = Hex(0xE0484F);
const Color kBlueTop = Hex(0x6CC6FF), kBlueBottom = Hex(0x2F86E8);

template <void (*Icon)(UiPainter&, glm::vec2, float, const Color&)>
void GreenButton(UiPainter& p, const SpriteState& s) {
  Pill(p, s, kGreenTop, kGreenBottom);
  Icon(p, {0.0f, 0.0f}, 0.55f, kWhite);
}

void ReplayButton(UiPainter& p, const SpriteState& s) {
  Pill(p, s, kOrangeTop, kOrangeBottom);
  icons::Replay(p, {0.0f, 0.0f}, 0.55f, kWhite);
}

void GiveUpButton(UiPainter& p, const SpriteState& s) {
  Pill(p, s, kRedTop, kRedBottom);
  icons::Flag(p, {0.0f, 0.0f}, 0.6f, kWhite);
}

// The exit panel's Quit: a red pill with the sign of switching off.
void QuitButton(UiPainter& p, const SpriteState& s) {
  Pill(p, s, kRedTop, kRedBottom);
  p.Arc({0.0f, -0.04f}, 0.4f, 0.13f, 1.1f, 1.5708f, kWhite);
  p.Box({0.0f, 0.2f}, {0.065f, 0.26f}, 0.065f, kWhite);
}

// The language control: a blue pill; its label (the language's own name) lies on it.
void LanguageButton(UiPainter& p, const SpriteState& s) { Pill(p, s, kBlueTop, kBlueBottom); }

void SettingsButton(UiPainter& p, const SpriteState& s) {
  p.Circle({0.0f, -0.1f}, 0.9f, Color(0, 0, 0, 0.25f), 0.08f);
  p.Circle({0.0f, -0.07f}, 0.9f, Shade(kBlueBottom, -0.3f));
  if (s.pressed) p.Shift({0.0f, -0.06f});
  const float dim = s.pressed ? -0.08f : 0.0f;
  p.Box({0.0f, 0.0f}, {0.9f, 0.9f}, 0.9f, Shade(kBlueTop, dim), Shade(kBlueBottom, dim));
  icons::Gear(p, {0.0f, -0.02f}, 0.55f, kWhite, Shade(Hex(0x4AA6F4), dim));
}

// The hint control: a round orange button, as the settings one is blue, with a light bulb.
void HintButton(UiPainter& p, const SpriteState& s) {
  p.Circle({0.0f, -0.1f}, 0.9f, Color(0, 0, 0, 0.25f), 0.08f);
  p.Circle({0.0f, -0.07f}, 0.9f, Shade(kOrangeBottom, -0.3f));
  if (s.pressed) p.Shift({0.0f, -0.06f});
  const float dim = s.pressed ? -0.08f : 0.0f;
  p.Box({0.0f, 0.0f}, {0.9f, 0.9f}, 0.9f, Shade(kOrangeTop, dim), Shade(kOrangeBottom, dim));
  // The glass, its neck, the screw base in two rings and a gleam.
  p.Circle({0.0f, 0.14f}, 0.36f, kWhite);
  p.Box({0.0f, -0.2f}, {0.17f, 0.14f}, 0.06f, kWhite);
  const Color base = Shade(kOrangeBottom, -0.25f + dim);
  p.Box({0.0f, -0.4f}, {0.17f, 0.05f}, 0.04f, base);
  p.Box({0.0f, -0.51f}, {0.13f, 0.05f}, 0.04f, base);
  p.Circle({-0.13f, 0.26f}, 0.08f, Shade(kOrangeTop, 0.2f));
}

// A switch: a green track with the knob on the right when on, a grey one with it on the left.
void Switch(UiPainter& p, const SpriteState& s) {
  const glm::vec2 h = p.halfExtent() - glm::vec2(0.05f);
  const Color top = s.isOn ? kGreenTop : Hex(0xCBCFD8);
  const Color bottom = s.isOn ? kGreenBottom : Hex(0xA9AEBA);
  p.Box({0.0f, 0.0f}, h + glm::vec2(0.04f), 1.0f, Shade(bottom, -0.25f));
  p.Box({0.0f, 0.0f}, h, 1.0f, Shade(bottom, -0.1f), top);
  const float knob = h.y - 0.1f;
  const float x = s.isOn ? h.x - h.y : -(h.x - h.y);
  p.Circle({x, -0.08f}, knob, Color(0, 0, 0, 0.3f), 0.08f);
  p.Circle({x, 0.0f}, knob, kWhite);
  p.Circle({x, 0.0f}, knob * 0.7f, Hex(0xF2F3F7));
  // A mark on the free side of the track: a tick for on, a ring for off.
  if (s.isOn) {
    // Two strokes from the tick's lowest point: a short one up to the left, a long one up right.
    const glm::vec2 v(-(h.x - h.y) - 0.02f, -0.18f);
    const Color tick(1, 1, 1, 0.95f);
    p.Box(v + glm::vec2(-0.1f, 0.1f), {0.2f, 0.075f}, 0.075f, tick, tick, 0.0f, 2.356f);
    p.Box(v + glm::vec2(0.17f, 0.17f), {0.31f, 0.075f}, 0.075f, tick, tick, 0.0f, 0.785f);
  } else {
    p.Ring({h.x - h.y - 0.05f, 0.0f}, 0.28f, 0.1f, Hex(0x7D8391));
  }
}

void SoundIcon(UiPainter& p, const SpriteState&) {
  icons::Speaker(p, {0.0f, 0.0f}, 0.9f, Hex(0x8A5A2B));
}

void HapticIcon(UiPainter& p, const SpriteState&) {
  icons::Vibrate(p, {0.0f, 0.0f}, 0.9f, Hex(0x8A5A2B));
}

// Three small shapes side by side: the colour-blind aid's symbols.
void ColorSymbolsIcon(UiPainter& p, const SpriteState&) {
  const Color c = Hex(0x8A5A2B);
  p.Circle({-0.6f, -0.25f}, 0.3f, c);
  p.Box({0.6f, -0.25f}, {0.27f, 0.27f}, 0.04f, c);
  p.Triangle({0.0f, 0.38f}, {0.34f, 0.34f}, 1.5708f, 0.03f, c);
}

// "文A": the usual sign of a choice of language.
void LanguageIcon(UiPainter& p, const SpriteState&) {
  const Color c = Hex(0x8A5A2B);
  p.Glyph(U'\u6587', {-0.32f, 0.22f}, 1.05f, c);
  p.Glyph(U'A', {0.42f, -0.3f}, 1.05f, c);
}

// Three gold stars for a won level, the middle one larger and raised.
void WinStars(UiPainter& p, const SpriteState&) {
  struct At {
    glm::vec2 center;
    float radius;
  };
  for (const At& a :
       {At{{-1.35f, -0.2f}, 0.68f}, At{{1.35f, -0.2f}, 0.68f}, At{{0.0f, 0.05f}, 0.92f}}) {
    const float r = a.radius;
    p.Star(a.center + glm::vec2(0.0f, -0.07f), r * 1.08f, r * 0.52f, 0.08f * r,
           Color(0, 0, 0, 0.2f), Color(0, 0, 0, 0.2f));
    p.Star(a.center, r * 1.08f, r * 0.53f, 0.1f * r, Hex(0xF29A16), Hex(0xD97800));
    p.Star(a.center, r, r * 0.49f, 0.08f * r, Hex(0xFFE680), Hex(0xFFB21F));
    p.Circle(a.center + glm::vec2(-0.22f, 0.28f) * r, 0.11f * r, Color(1, 1, 1, 0.7f));
  }
}

void MysteryPlateIcon(UiPainter& p, const SpriteState&) { icons::MysteryPlate(p); }
void MysteryTrayIcon(UiPainter& p, const SpriteState&) { icons::MysteryTray(p); }
void TwinPlateIcon(UiPainter& p, const SpriteState&) { icons::TwinPlate(p); }
void Hand(UiPainter& p, const SpriteState&) { icons::TutorialHand(p); }
void HandFromTheRight(UiPainter& p, const SpriteState&) { icons::TutorialHand(p, 1.5707963f); }
void HandFromTheLeft(UiPainter& p, const SpriteState&) { icons::TutorialHand(p, -1.5707963f); }
void HandFromAbove(UiPainter& p, const SpriteState&) { icons::TutorialHand(p, 3.1415927f); }
void NoRoomIcon(UiPainter& p, const SpriteState&) { icons::NoRoom(p); }
void ExitIcon(UiPainter& p, const SpriteState&) { icons::ExitDoor(p); }
void HardLevelIcon(UiPainter& p, const SpriteState&) { icons::HardLevel(p); }

}  // namespace

const engine::draw::PictureTable& GamePictures() {
  // One row per sprite name. Modal panels' backdrops go by their panel's name.
  static const engine::draw::PictureTable pictures = {
      {"SettingsPanel", Backdrop},
      {"GameWinPanel", Backdrop},
      {"GameLosePanel", Backdrop},
      {"ExitPanel", Backdrop},
      {"HardLevelPanel", Backdrop},
      {"MilestonePanel", Backdrop},
      {"HintPanel", Backdrop},
      {"panel_window", Window},
      {"NextButton", GreenButton<icons::ArrowRight>},
      {"PlayButton", GreenButton<icons::Play>},
      {"ResumeButton", GreenButton<icons::Play>},
      {"ContinueButton", GreenButton<icons::ArrowRight>},
      {"RetryButton", ReplayButton},
      {"ReplayButton", ReplayButton},
      {"HintRetryButton", ReplayButton},
      {"HintCloseButton", GreenButton<icons::ArrowRight>},
      {"HintButton", HintButton},
      {"GiveUpButton", GiveUpButton},
      {"SettingsButton", SettingsButton},
      {"ToggleSFX", Switch},
      {"ToggleHaptic", Switch},
      {"ToggleColorSymbols", Switch},
      {"LanguageButton", LanguageButton},
      {"QuitButton", QuitButton},
      {"icon_color_symbols", ColorSymbolsIcon},
      {"icon_language", LanguageIcon},
      {"icon_sound", SoundIcon},
      {"icon_haptic", HapticIcon},
      {"MysteryPlate", MysteryPlateIcon},
      {"MysteryTray", MysteryTrayIcon},
      {"TwinPlate", TwinPlateIcon},
      {"tutorial_hand", Hand},
      {"tutorial_hand_left", HandFromTheRight},
      {"tutorial_hand_right", HandFromTheLeft},
      {"tutorial_hand_down", HandFromAbove},
      {"win_stars", WinStars},
      {"lose_no_room", NoRoomIcon},
      {"exit_door", ExitIcon},
      {"hard_level", HardLevelIcon},
  };
  return pictures;
}

}  // namespace game::look
