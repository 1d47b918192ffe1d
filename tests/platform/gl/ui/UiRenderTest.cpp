// The interface drawn offscreen through the real scene, after the 3D pass, and the picture read
// back where the game says things are: the level label's digits, the win panel's caption after a
// won level, the settings switches in their stored state, a partly filled image.
// Set TRAYFALL_SCREENSHOT_DIR to a folder to keep the pictures for a look.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/level/LevelManager.h"
#include "game/look/GamePictures.h"
#include "tests/game/ui/UiScenario.h"
#include "tests/platform/gl/ui/UiTestSupport.h"
#include "tests/support/FormerLevels.h"

namespace {

using engine::draw::UiDrawItem;
using testing_support::GameFixture;
using testing_support::GameSetup;
using ui_test::Picture;
using ui_test::Rgba;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

bool White(const Rgba& p) { return p.r > 225 && p.g > 225 && p.b > 225; }

class UiRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(frames_.Init(kWidth, kHeight, &error)) << error;
  }
  void Open(GameSetup setup = {}) {
    setup.screenWidth = kWidth;
    setup.screenHeight = kHeight;
    game_ = std::make_unique<GameFixture>(setup);
    game_->Start();
    game_->Advance(0.5);
  }
  Picture Draw(const std::string& name) {
    Picture p = frames_.Draw(game_->scene());
    p.Keep(name);
    return p;
  }
  const UiDrawItem* ItemOf(const engine::GameObject& o) {
    for (const UiDrawItem& item : frames_.ui().builder().items()) {
      if (item.graphic->gameObject() == &o) return &item;
    }
    return nullptr;
  }
  // The screen boxes of the last `count` quads of an item: for a text, its last glyphs as filled
  // (the fill pass comes after the outline pass).
  std::vector<engine::Rect> LastQuads(const UiDrawItem& item, std::uint32_t count) {
    std::vector<engine::Rect> boxes;
    const auto& list = frames_.ui().drawList();
    for (std::uint32_t q = item.firstQuad + item.quadCount - count;
         q < item.firstQuad + item.quadCount; ++q) {
      const glm::vec2 a = list.vertices[list.indices[q * 6]].position;
      const glm::vec2 b = list.vertices[list.indices[q * 6 + 2]].position;
      boxes.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
    }
    return boxes;
  }
  // A glyph drawn for real covers part of its box in the text's colour, never all of it (a
  // missing-glyph box or a solid quad would), and lies on something else.
  void ExpectGlyph(const Picture& p, const engine::Rect& box, const char* what) {
    const float area = box.width * box.height;
    ASSERT_GT(area, 50.0f) << what;
    const float white = static_cast<float>(p.Count(box, White)) / area;
    EXPECT_GT(white, 0.08f) << what;
    EXPECT_LT(white, 0.7f) << what;
  }

  ui_test::Frames frames_;
  std::unique_ptr<GameFixture> game_;
};

TEST_F(UiRenderTest, TheLevelLabelsDigitsAreDrawnAsGlyphsAtTheTopOfTheScreen) {
  GameSetup setup;
  setup.levels = testing_support::FormerBundledLevels();  // a level 12 that is not a hard level
  setup.startLevel = 12;
  Open(setup);
  ASSERT_EQ(game_->levels().levelText->text, "关卡 12");
  const Picture p = Draw("level-label");
  const UiDrawItem* label = ItemOf(*game_->levels().levelText->gameObject());
  ASSERT_NE(label, nullptr);
  EXPECT_GT(label->rect.yMin(), kHeight * 0.8f) << "at the top";
  const auto digits = LastQuads(*label, 2);
  ExpectGlyph(p, digits[0], "1");
  ExpectGlyph(p, digits[1], "2");
  // Two different shapes: the 2 covers more of its box than the narrow 1 does of its own.
  EXPECT_NE(p.Count(digits[0], White), p.Count(digits[1], White));
  // The rim around the glyphs is dark, so the label reads on a light board.
  const auto dark = [](const Rgba& c) { return c.r < 120 && c.g < 110 && c.b < 140; };
  EXPECT_GT(p.Count(digits[1], dark), 10);
}

TEST_F(UiRenderTest, AfterALevelIsWonTheWinPanelShowsItsCaptionInRealGlyphs) {
  GameSetup setup;
  setup.levels = {ui_testing::OneTrayLevel("1", {1, 1}, {"Red"}),
                  ui_testing::OneTrayLevel("2", {1, 2}, {"Red"})};
  setup.startLevel = 2;
  Open(setup);
  ASSERT_TRUE(game_->Settle());
  ASSERT_TRUE(game_->Hit(0));
  ASSERT_TRUE(game_->Settle());
  ASSERT_TRUE(ui_testing::Ui().gameWinPanel->activeSelf());
  const Picture p = Draw("win-panel");
  engine::GameObject* caption =
      ui_testing::Window(*ui_testing::Ui().gameWinPanel).FindChild("WinCaption")->gameObject();
  const UiDrawItem* item = ItemOf(*caption);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->quadCount, 6u) << "three glyphs, each with its rim";
  const auto glyphs = LastQuads(*item, 3);
  ExpectGlyph(p, glyphs[0], "过");
  ExpectGlyph(p, glyphs[1], "关");
  // The full-width exclamation mark is a thin stroke and a dot.
  const float mark = static_cast<float>(p.Count(glyphs[2], White));
  EXPECT_GT(mark, 10.0f);
  // Around the caption lies the window's orange ribbon.
  const engine::Rect& r = item->rect;
  const Rgba ribbon = p.At(static_cast<int>(r.xMin() + 10), static_cast<int>(r.center().y));
  EXPECT_GT(ribbon.r, 230);
  EXPECT_GT(ribbon.r - ribbon.b, 100) << "orange, not white or grey";
}

TEST_F(UiRenderTest, TheSettingsPanelShowsEachSwitchInItsStoredState) {
  engine::MemoryKeyValueStore store;
  store.SetInt(game::AudioConstants::SoundKey, 0);
  store.SetInt(game::AudioConstants::HapticKey, 1);
  GameSetup setup;
  setup.store = &store;
  Open(setup);
  ui_testing::Ui().settingsPanel->SetActive(true);
  game_->Advance(0.5);
  const Picture p = Draw("settings-panel");
  const auto look = [&](const char* name, bool expectOn) {
    SCOPED_TRACE(name);
    engine::GameObject* o = game_->scene().Find(name);
    ASSERT_NE(o, nullptr);
    const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect();
    const int y = static_cast<int>(r.center().y);
    const Rgba left = p.At(static_cast<int>(r.xMin() + r.width * 0.25f), y);
    const Rgba right = p.At(static_cast<int>(r.xMin() + r.width * 0.75f), y);
    const Rgba knob = expectOn ? right : left;
    const Rgba track = expectOn ? left : right;
    EXPECT_GT(knob.r, 225);
    EXPECT_GT(knob.g, 225);
    if (expectOn) {
      EXPECT_GT(track.g - track.r, 60) << "a green track";
    } else {
      EXPECT_LT(std::abs(track.g - track.r), 20) << "a grey track";
      EXPECT_LT(track.g, 215);
    }
  };
  look("ToggleSFX", false);
  look("ToggleHaptic", true);
  // Flipping a switch shows at once.
  game_->scene().Find("ToggleSFX")->GetComponent<engine::Toggle>()->Click();
  const Picture after = Draw("settings-panel-sound-on");
  const engine::Rect r =
      game_->scene().Find("ToggleSFX")->GetComponent<engine::RectTransform>()->screenRect();
  const Rgba right =
      after.At(static_cast<int>(r.xMin() + r.width * 0.75f), static_cast<int>(r.center().y));
  EXPECT_GT(right.r, 225) << "the knob moved right";
}

// Also where the engine's screen is smaller than the framebuffer (a high-density window): the
// picture and its clip are scaled to the framebuffer alike.
TEST_F(UiRenderTest, APartlyFilledImageIsDrawnOnlyUpToItsFill) {
  struct Case {
    const char* name;
    int screenWidth, screenHeight;
  };
  for (const Case& c : {Case{"ScreenIsTheFramebuffer", kWidth, kHeight},
                        Case{"ScreenIsHalfTheFramebuffer", kWidth / 2, kHeight / 2}}) {
    SCOPED_TRACE(c.name);
    engine::Screen::Set(c.screenWidth, c.screenHeight);
    engine::Scene scene;
    engine::Image* image = nullptr;
    {
      engine::Scene::BuildScope build(scene);
      engine::GameObject* canvasObject = scene.CreateGameObject("Canvas");
      canvasObject->AddComponent<engine::Canvas>()->referenceResolution = {540.0f, 960.0f};
      canvasObject->AddComponent<engine::RectTransform>();
      engine::GameObject* bar = scene.CreateGameObject("Bar", &canvasObject->transform());
      bar->AddComponent<engine::RectTransform>()->sizeDelta = {400.0f, 60.0f};
      image = bar->AddComponent<engine::Image>();
      image->color = {0.1f, 0.8f, 0.2f, 1.0f};
    }
    scene.Step(0.016);
    image->SetFillAmount(0.3f);
    const Picture p = frames_.Draw(scene);
    p.Keep(std::string("fill-") + c.name);
    const auto green = [](const Rgba& px) { return px.g > 150 && px.r < 80; };
    // In framebuffer pixels the bar runs from x = 70 to 470; 30 % of it ends at x = 190.
    EXPECT_TRUE(green(p.At(100, 480)));
    EXPECT_TRUE(green(p.At(185, 480)));
    EXPECT_FALSE(green(p.At(200, 480)));
    EXPECT_FALSE(green(p.At(400, 480)));
    EXPECT_FALSE(green(p.At(100, 520))) << "above the bar";
  }
  engine::Screen::Reset();
}

TEST_F(UiRenderTest, TheInterfaceIsOneDrawCallAndCountsItsTriangles) {
  Open();
  ui_testing::Ui().settingsPanel->SetActive(true);
  game_->Advance(0.5);
  frames_.Draw(game_->scene());
  const platform::gl::FrameStats& s = frames_.stats();
  const auto& list = frames_.ui().drawList();
  EXPECT_EQ(list.commands.size(), 1u) << "a panel with its switches and buttons batches whole";
  EXPECT_GE(s.drawCalls, 1);
  EXPECT_GE(s.triangles, static_cast<std::int64_t>(list.indices.size() / 3));
}

TEST(UiRendererInitTest, AMissingAtlasIsAClearMessageNamingTheFile) {
  platform::gl::OffscreenContext context;
  std::string error;
  ASSERT_TRUE(context.Init(16, 16, 1, &error)) << error;
  platform::gl::UiRenderer ui;
  EXPECT_FALSE(ui.Init("/nonexistent/glyphs.atlas", game::look::GamePictures(), &error));
  EXPECT_EQ(error, "Interface: glyph atlas /nonexistent/glyphs.atlas: cannot be opened");
}

}  // namespace
