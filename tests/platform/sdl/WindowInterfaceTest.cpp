// The real window's interface under Xvfb: texts drawn from real glyphs where the game lays them
// out (the level label's digits, the win caption), and the settings panel with its switches.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/draw/GlyphAtlas.h"
#include "engine/draw/UiDrawListBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/look/GamePictures.h"
#include "game/progress/UserProfileConstant.h"
#include "game/scene/GameContent.h"
#include "platform/gl/ui/UiRenderer.h"
#include "platform/storage/native/SqliteKeyValueStore.h"
#include "tests/platform/sdl/WindowRun.h"

using window_test::Distance;
using window_test::ScriptedShot;

namespace {

struct GlyphMatch {
  int glyphs = 0;
  int inside = 0, insideMatching = 0;    // pixels well inside a glyph's outline: the text colour
  int outside = 0, outsideMatching = 0;  // pixels well outside it: anything but the text colour
};

// Compares the screenshot with the glyphs the game lays out for the text object `name`: every
// glyph quad of the text's own colour, sampled through the atlas at each pixel it covers.
GlyphMatch MatchGlyphs(ScriptedShot& shot, const std::string& name) {
  std::string error;
  auto atlas = engine::draw::GlyphAtlas::Load(platform::gl::UiRenderer::DefaultAtlasPath(), error);
  EXPECT_TRUE(atlas.has_value()) << error;
  GlyphMatch m;
  if (!atlas) return m;
  engine::draw::UiDrawListBuilder builder(&*atlas, &game::look::GamePictures());
  engine::draw::UiDrawList list;
  builder.Build(shot.twin->simulator->game().scene(),
                {static_cast<float>(window_test::kWidth), static_cast<float>(window_test::kHeight)},
                list);
  for (const auto& item : builder.items()) {
    const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
    if (!text || text->gameObject()->name != name) continue;
    const std::uint32_t fill = engine::draw::PackColor(text->color);
    for (std::uint32_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q) {
      std::uint32_t base = list.indices[q * 6];
      for (int k = 1; k < 6; ++k) base = std::min(base, list.indices[q * 6 + k]);
      const auto* v = &list.vertices[base];
      if (static_cast<int>(v[0].style.x) != 0 || v[0].color != fill) continue;
      ++m.glyphs;
      glm::vec2 lo = v[0].position, hi = v[0].position, uvLo = v[0].local, uvHi = v[0].local;
      for (int k = 1; k < 4; ++k) {
        if (v[k].position.x <= lo.x && v[k].position.y <= lo.y) uvLo = v[k].local;
        if (v[k].position.x >= hi.x && v[k].position.y >= hi.y) uvHi = v[k].local;
        lo = glm::min(lo, v[k].position);
        hi = glm::max(hi, v[k].position);
      }
      const float edge = v[0].params.x * 255.0f;  // the atlas value at the outline, 0..1
      for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y) {
        for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
          glm::vec2 t = (glm::vec2(x + 0.5f, y + 0.5f) - lo) / (hi - lo);
          glm::vec2 uv = uvLo + t * (uvHi - uvLo);
          int ax = std::clamp(static_cast<int>(uv.x * atlas->width), 0, atlas->width - 1);
          int ay = std::clamp(static_cast<int>(uv.y * atlas->height), 0, atlas->height - 1);
          float value = atlas->pixels[static_cast<std::size_t>(ay) * atlas->width + ax];
          bool isFill = Distance(shot.image.At(x, y), text->color) < 0.2f;
          if (value >= edge + atlas->distScale) {
            ++m.inside;
            m.insideMatching += isFill ? 1 : 0;
          } else if (value <= edge - 1.5f * atlas->distScale) {
            ++m.outside;
            m.outsideMatching += isFill ? 0 : 1;
          }
        }
      }
    }
  }
  return m;
}

void ExpectRealGlyphs(const GlyphMatch& m, int glyphs) {
  EXPECT_EQ(m.glyphs, glyphs);
  ASSERT_GT(m.inside, 20 * glyphs);
  ASSERT_GT(m.outside, 20 * glyphs);
  EXPECT_GT(m.insideMatching, m.inside * 9 / 10) << "the glyphs' insides are in the text colour";
  EXPECT_GT(m.outsideMatching, m.outside * 9 / 10) << "around them the glyphs' shapes, no boxes";
}

// Where the settings control sits on a 540 x 960 screen, as the game lays it out.
glm::vec2 GearPosition() {
  sim_test::SimRun probe;
  probe.Run("screen 540 960\nsettle\n");
  engine::GameObject* gear = probe.simulator->game().scene().Find("SettingsButton");
  EXPECT_NE(gear, nullptr);
  return gear ? gear->GetComponent<engine::RectTransform>()->screenRect().center()
              : glm::vec2(0.0f);
}

// Share of the rectangle's pixels near `color`.
float Share(const window_test::Image& image, const engine::Rect& r, const engine::Color& color) {
  int near = 0, all = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      ++all;
      near += Distance(image.At(x, y), color) < 0.2f ? 1 : 0;
    }
  }
  return all ? static_cast<float>(near) / all : 0.0f;
}

}  // namespace

TEST(WindowInterfaceTest, TheLevelLabelShowsItsNumberInRealGlyphs) {
  ScriptedShot shot("settle\nskip\nsettle\n");
  ASSERT_EQ(shot.result.status, 0) << shot.result.err;
  ASSERT_FALSE(shot.image.empty());
  auto* label = shot.twin->simulator->game().scene().Find("LevelText");
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->GetComponent<engine::Text>()->text, "关卡 2");
  ExpectRealGlyphs(MatchGlyphs(shot, "LevelText"), 3);  // the space has no quad
}

// Won by taps: each one the mouse's own press and release through SDL's event queue.
TEST(WindowInterfaceTest, TheWinPanelShowsItsCaptionAfterTheLevelIsWonByTaps) {
  ScriptedShot shot("settle\ntap 0\nsettle\ntap 1\nsettle\ntap 2\nsettle\ntap 3\nsettle\nwait 2\n");
  ASSERT_EQ(shot.result.status, 0) << shot.result.err;
  ASSERT_FALSE(shot.image.empty());
  ASSERT_EQ(shot.twin->state()["result"], "won");
  ASSERT_NE(shot.twin->simulator->game().scene().Find("WinCaption"), nullptr) << "panel shown";
  ExpectRealGlyphs(MatchGlyphs(shot, "WinCaption"), 3);
}

// The switches show the stored state: a green track when on, none when off.
TEST(WindowInterfaceTest, TheSettingsPanelShowsItsSwitchesInTheirState) {
  const engine::Color green{0.30f, 0.75f, 0.36f, 1.0f};
  struct Case {
    const char* name;
    std::string script;
    bool sfxOn;
  };
  const glm::vec2 gear = GearPosition();
  const std::string fingerOnGear =
      "touch " + std::to_string(gear.x) + " " + std::to_string(gear.y) + "\nlift\n";
  const Case cases[] = {
      {"bothOn", "settle\nsettings\nwait 1\n", true},
      {"soundSwitchedOff", "settle\nsettings\nwait 1\ntoggle sfx off\nwait 0.5\n", false},
      {"openedByAClickOnTheGear", "settle\n" + fingerOnGear + "wait 1\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedShot shot(c.script);
    ASSERT_NE(shot.twin->simulator->game().scene().Find("SettingsCaption"), nullptr) << "open";
    ASSERT_EQ(shot.result.status, 0) << shot.result.err;
    ASSERT_FALSE(shot.image.empty());
    engine::Rect sfx = shot.RectOf("ToggleSFX");
    engine::Rect haptic = shot.RectOf("ToggleHaptic");
    ASSERT_GT(sfx.width, 10.0f);
    ASSERT_GT(haptic.width, 10.0f);
    EXPECT_GT(Share(shot.image, haptic, green), 0.3f) << "the vibration switch is on";
    if (c.sfxOn) {
      EXPECT_GT(Share(shot.image, sfx, green), 0.3f);
    } else {
      EXPECT_LT(Share(shot.image, sfx, green), 0.05f);
    }
    EXPECT_EQ(shot.twin->state()["switches"]["sfx"], c.sfxOn);
  }
}

// Escape through SDL's event queue is the back key: the exit panel asks, in real glyphs.
TEST(WindowInterfaceTest, TheBackKeyOpensTheExitPanel) {
  ScriptedShot shot("settle\nback\nwait 1\n");
  ASSERT_EQ(shot.result.status, 0) << shot.result.err;
  ASSERT_FALSE(shot.image.empty());
  ASSERT_NE(shot.twin->simulator->game().scene().Find("ExitCaption"), nullptr) << "panel shown";
  ExpectRealGlyphs(MatchGlyphs(shot, "ExitCaption"), 7);
}

// The exit panel's Quit, touched in the window: the reminders are set (the log says so), the
// progress stays stored and the program ends with status 0 before the rest of its script (the
// closing screenshot is never taken).
TEST(WindowInterfaceTest, QuitOnTheExitPanelEndsTheProgram) {
  sim_test::SimRun probe;
  probe.Run("screen 540 960\nsettle\nback\nwait 1\n");
  engine::GameObject* quit = probe.simulator->game().scene().Find("QuitButton");
  ASSERT_NE(quit, nullptr);
  const glm::vec2 at = quit->GetComponent<engine::RectTransform>()->screenRect().center();
  ScriptedShot shot("settle\nback\nwait 1\ntouch " + std::to_string(at.x) + " " +
                        std::to_string(at.y) + "\nlift\nwait 1\n",
                    3);
  ASSERT_EQ(shot.result.status, 0) << shot.result.err;
  EXPECT_TRUE(shot.image.empty()) << "the script went on after Quit";
  EXPECT_TRUE(shot.twin->state()["quit"].get<bool>());
  const std::string log =
      game::ReadTextFile((shot.dir.path() / "data/trayfall/trayfall.log").string()).value_or("");
  EXPECT_NE(log.find("Notifications: reminder"), std::string::npos) << log;
  auto opened =
      platform::storage::SqliteKeyValueStore::Open((shot.dir.path() / "store.db").string());
  ASSERT_TRUE(opened) << opened.error;
  const auto stored = opened.store->FindString(game::UserProfileConstant::KeyUserProgress);
  ASSERT_TRUE(stored);
  EXPECT_EQ(engine::Json::parse(*stored)["_currentLevel"],
            engine::Json::parse(window_test::ProgressAt(3))["_currentLevel"]);
}
