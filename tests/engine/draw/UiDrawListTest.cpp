// The interface's draw list built from the real scene, checked without GL: where each shown
// element's quads stand, that hidden panels add nothing, that fill amounts cut, and that every
// text the game shows is in the baked atlas.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/draw/UiDrawListBuilder.h"
#include "engine/draw/Utf8.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/level/LevelManager.h"
#include "game/look/GamePictures.h"
#include "tests/game/ui/UiScenario.h"

namespace {

using engine::draw::GlyphAtlas;
using engine::draw::UiDrawItem;
using engine::draw::UiDrawList;
using engine::draw::UiDrawListBuilder;
using testing_support::GameFixture;
using testing_support::GameSetup;

// Loaded once for the whole test program and shared by reference. The builders are handed its
// address, which the static keeps valid to the end. If the file cannot be read, the failure is
// recorded and an empty atlas is returned, so the tests still have an object to work with.
const GlyphAtlas& Atlas() {
  static const GlyphAtlas atlas = [] {
    std::string error;
    auto loaded = GlyphAtlas::Load(TF_GLYPH_ATLAS_PATH, error);
    EXPECT_TRUE(loaded.has_value()) << error;
    return loaded.value_or(GlyphAtlas{});
  }();
  return atlas;
}

// The items of every graphic on objects below (or on) the object of that name.
std::vector<UiDrawItem> ItemsUnder(const UiDrawListBuilder& b, const engine::GameObject& root) {
  std::vector<UiDrawItem> out;
  // Each item climbs from its own object through the parents until it meets the root or runs out
  // of them. The break ends the climb at the match, so an item is added once, and the items keep
  // their draw order.
  for (const UiDrawItem& item : b.items()) {
    for (const engine::Transform* t = &item.graphic->gameObject()->transform(); t;
         t = t->parent()) {
      if (t == &root.transform()) {
        out.push_back(item);
        break;
      }
    }
  }
  return out;
}

// The pointer leads into the builder's own items, so it has to be looked up again after another
// Build. Null means the object drew nothing that was listed, which is how a hidden or missing
// graphic shows itself.
const UiDrawItem* ItemOf(const UiDrawListBuilder& b, const engine::GameObject& o) {
  for (const UiDrawItem& item : b.items()) {
    if (item.graphic->gameObject() == &o) return &item;
  }
  return nullptr;
}

// The box the quads of an item cover, in screen pixels.
engine::Rect QuadBounds(const UiDrawList& list, const UiDrawItem& item) {
  // The box starts inside out, so the first vertex sets both corners. An item without quads keeps
  // it that way and gets a width of about -2e9, so check quadCount before trusting the result.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (std::uint32_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q) {
    // Every quad takes six indices, those of quad q starting at q * 6. The corners are reached
    // through the indices, so it does not matter that two triangles share vertices.
    for (int k = 0; k < 6; ++k) {
      const glm::vec2 p =
          list.vertices[list.indices[q * 6 + static_cast<std::uint32_t>(k)]].position;
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class UiDrawListTest : public testing::Test {
 protected:
  // The screen size and its safe area are held statically, so without the reset they would carry
  // over into the next test.
  void TearDown() override { engine::Screen::Reset(); }
  // Takes the screen size as it is at the call and fills both builder_ and list_. An item's
  // firstQuad counts quads in that same list_, so the two must come from one Build to be read
  // together.
  void Build(GameFixture& f) {
    builder_.Build(f.scene(), {engine::Screen::width(), engine::Screen::height()}, list_);
  }
  UiDrawListBuilder builder_{&Atlas(), &game::look::GamePictures()};
  UiDrawList list_;
};

TEST_F(UiDrawListTest, AnOpenPanelDrawsItsWindowCentredOnTheScreenAtItsAnchoredSize) {
  GameFixture f;
  f.Start();
  f.Advance(0.5);
  engine::GameObject& settings = *ui_testing::Ui().settingsPanel;
  settings.SetActive(true);
  f.Advance(0.5);  // the open animation has ended
  Build(f);
  const engine::GameObject& window = ui_testing::Window(settings);
  const UiDrawItem* item = ItemOf(builder_, window);
  ASSERT_NE(item, nullptr);
  // 1080 x 1920 is the reference screen: the 900 x 1100 window stands in the middle at full size.
  EXPECT_EQ(item->rect, (engine::Rect{90.0f, 410.0f, 900.0f, 1100.0f}));
  ASSERT_GT(item->quadCount, 0u);
  const engine::Rect drawn = QuadBounds(list_, *item);
  // The soft shadow may reach a little past the window; nothing lies far from it.
  EXPECT_NEAR(drawn.center().x, 540.0f, 2.0f);
  // The window's edges come from centring it: (1080 - 900) / 2 = 90 and (1920 - 1100) / 2 = 410,
  // hence 990 and 1510 opposite. The quads may pass them by 40 px, and by 60 px below, where y is
  // smallest.
  EXPECT_GE(drawn.xMin(), 90.0f - 40.0f);
  EXPECT_LE(drawn.xMax(), 990.0f + 40.0f);
  EXPECT_GE(drawn.yMin(), 410.0f - 60.0f);
  EXPECT_LE(drawn.yMax(), 1510.0f + 40.0f);
  // Its backdrop covers the whole screen, and the switches and buttons on it are drawn too.
  const UiDrawItem* backdrop = ItemOf(builder_, settings);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->rect, (engine::Rect{0.0f, 0.0f, 1080.0f, 1920.0f}));
  for (const char* child : {"ToggleSFX", "ToggleHaptic", "RetryButton", "ResumeButton"}) {
    const engine::Transform* t = window.FindChild(child);
    ASSERT_NE(t, nullptr) << child;
    const UiDrawItem* c = ItemOf(builder_, *t->gameObject());
    ASSERT_NE(c, nullptr) << child;
    EXPECT_GT(c->quadCount, 0u) << child;
  }
}

TEST_F(UiDrawListTest, HiddenPanelsAddNothingAndAClosedPanelLeavesTheList) {
  GameFixture f;
  f.Start();
  f.Advance(0.5);
  Build(f);
  for (auto* panel : {&ui_testing::Ui().settingsPanel, &ui_testing::Ui().gameWinPanel,
                      &ui_testing::Ui().gameLosePanel, &ui_testing::Ui().exitPanel}) {
    EXPECT_TRUE(ItemsUnder(builder_, **panel).empty()) << (*panel)->name;
  }
  // The panel is first shown to be listed while open; otherwise the empty result after closing
  // would prove nothing.
  engine::GameObject& exit = *ui_testing::Ui().exitPanel;
  exit.SetActive(true);
  f.Advance(0.5);
  Build(f);
  EXPECT_FALSE(ItemsUnder(builder_, exit).empty());
  exit.GetComponent<game::PanelAnimation>()->ClosePanel();
  // Closing is animated, so the panel is looked for only after half a second has run.
  f.Advance(0.5);
  Build(f);
  EXPECT_TRUE(ItemsUnder(builder_, exit).empty());
}

TEST_F(UiDrawListTest, APanelOpeningIsDrawnAtItsAnimatedScale) {
  GameFixture f;
  f.Start();
  f.Advance(0.5);
  engine::GameObject& exit = *ui_testing::Ui().exitPanel;
  exit.SetActive(true);
  f.Advance(0.15);  // half way through the linear 0.3 s open
  Build(f);
  const UiDrawItem* item = ItemOf(builder_, ui_testing::Window(exit));
  ASSERT_NE(item, nullptr);
  const float scale = ui_testing::WindowScale(exit).x;
  // The scale is read from the window instead of being taken as exactly 0.5, since time advances
  // in frames. The two bounds make sure that the panel really is caught in mid-animation: a
  // finished one at scale 1 would make the width check below pass without testing anything.
  ASSERT_GT(scale, 0.2f);
  ASSERT_LT(scale, 0.8f);
  EXPECT_NEAR(item->rect.width, 900.0f * scale, 0.5f);
  // The window grows about its centre, so the centre is already in place while the width is not.
  EXPECT_NEAR(item->rect.center().x, 540.0f, 0.5f);
}

struct ScreenCase {
  const char* name;
  int width, height;
  // In screen pixels from the lower left corner. The tall phone's {0, 102, 1170, 2328} ends at y =
  // 2430, which leaves 102 px free at the bottom and 2532 - 2430 = 102 px at the top.
  engine::Rect safeArea;
  // GoogleTest prints the case by its name, not its bytes.
  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

// The parameter comes in through WithParamInterface because UiDrawListTest is already a
// testing::Test; TestWithParam would bring in that base a second time.
class UiOnScreensTest : public UiDrawListTest, public testing::WithParamInterface<ScreenCase> {};

// The corner control and the level label keep inside the safe area, hung from its top, on every
// screen shape; the canvas keeps the reference height, so their size follows the screen's height.
TEST_P(UiOnScreensTest, SettingsControlAndLevelLabelStayInTheSafeAreasTop) {
  const ScreenCase& c = GetParam();
  GameSetup setup;
  setup.screenWidth = c.width;
  setup.screenHeight = c.height;
  GameFixture f(setup);
  // The area is set after the fixture has been given the screen size and before Start, so the
  // interface is laid out in it from the first frame.
  engine::Screen::SetSafeArea(c.safeArea);
  f.Start();
  f.Advance(0.5);
  Build(f);
  // Pixels per canvas unit. On the 2532 px tall phone it is 1.31875: the button is 140 * k = 184.6
  // px wide and its top stands at 2430 - 30 * k = 2390.4. In landscape it is 0.5625, although that
  // screen is wider than the reference.
  const float k = static_cast<float>(c.height) / 1920.0f;
  const UiDrawItem* button = ItemOf(builder_, *f.scene().Find("SettingsButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_NEAR(button->rect.width, 140.0f * k, 0.5f);
  EXPECT_NEAR(button->rect.xMax(), c.safeArea.xMax() - 30.0f * k, 0.5f);
  EXPECT_NEAR(button->rect.yMax(), c.safeArea.yMax() - 30.0f * k, 0.5f);
  const UiDrawItem* label = ItemOf(builder_, *f.scene().Find("LevelText"));
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->rect.center().x, c.safeArea.center().x, 0.5f);
  EXPECT_NEAR(label->rect.yMax(), c.safeArea.yMax() - 50.0f * k, 0.5f);
  // Its glyphs lie inside the label's rectangle.
  ASSERT_GT(label->quadCount, 0u);
  const engine::Rect glyphs = QuadBounds(list_, *label);
  EXPECT_GE(glyphs.xMin(), label->rect.xMin());
  EXPECT_LE(glyphs.xMax(), label->rect.xMax());
  EXPECT_GE(glyphs.yMin(), label->rect.yMin() - 2.0f);
  EXPECT_LE(glyphs.yMax(), label->rect.yMax() + 2.0f);
}

// A panel laid out in the safe area still dims all of the screen, and its window fits on it.
TEST_P(UiOnScreensTest, AnOpenPanelDimsTheWholeScreenAndItsWindowFitsOnIt) {
  const ScreenCase& c = GetParam();
  GameSetup setup;
  setup.screenWidth = c.width;
  setup.screenHeight = c.height;
  GameFixture f(setup);
  engine::Screen::SetSafeArea(c.safeArea);
  f.Start();
  f.Advance(0.5);
  engine::GameObject& settings = *ui_testing::Ui().settingsPanel;
  settings.SetActive(true);
  f.Advance(0.5);
  Build(f);
  const UiDrawItem* backdrop = ItemOf(builder_, settings);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_NEAR(backdrop->rect.yMin(), c.safeArea.yMin(), 0.5f);
  EXPECT_NEAR(backdrop->rect.xMax(), c.safeArea.xMax(), 0.5f);
  EXPECT_NEAR(backdrop->rect.height, c.safeArea.height, 0.5f) << "laid out in the safe area";
  // The item's rectangle and its quads differ here on purpose. On the tall phone the rectangle
  // spans y 102 to 2430, but the quads must reach from 0 to 2532, or the strips beside the safe
  // area would stay bright.
  const engine::Rect dim = QuadBounds(list_, *backdrop);
  EXPECT_LE(dim.xMin(), 0.0f);
  EXPECT_LE(dim.yMin(), 0.0f);
  EXPECT_GE(dim.xMax(), static_cast<float>(c.width));
  EXPECT_GE(dim.yMax(), static_cast<float>(c.height));
  const UiDrawItem* window = ItemOf(builder_, ui_testing::Window(settings));
  ASSERT_NE(window, nullptr);
  // Following the height alone, the 900 wide window would be 900 * 1.31875 = 1186.9 px on the 1170
  // px wide phone. That case therefore holds only if the window is shrunk further to fit. Sideways
  // it may use the whole screen; up and down it must keep to the safe area.
  EXPECT_GE(window->rect.xMin(), 0.0f);
  EXPECT_LE(window->rect.xMax(), static_cast<float>(c.width));
  EXPECT_GE(window->rect.yMin(), c.safeArea.yMin());
  EXPECT_LE(window->rect.yMax(), c.safeArea.yMax());
}

// Both TEST_P bodies run on each of the four screens. The case names become parts of the test
// names, so they may hold only letters, digits and underscores and must differ from one another.
INSTANTIATE_TEST_SUITE_P(
    Screens, UiOnScreensTest,
    testing::Values(ScreenCase{"ReferencePortrait", 1080, 1920, {0, 0, 1080, 1920}},
                    ScreenCase{"TallPhoneWithNotch", 1170, 2532, {0, 102, 1170, 2328}},
                    ScreenCase{"Landscape", 1920, 1080, {60, 0, 1800, 1080}},
                    ScreenCase{"SmallWindow", 540, 960, {0, 0, 540, 960}}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// A canvas of its own: one image, no game.
class FillTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Set(400, 200);
    engine::Scene::BuildScope build(scene_);
    engine::GameObject* canvasObject = scene_.CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    // The same as the screen size, so one canvas unit is one pixel: the 200 x 50 bar, centred on
    // the canvas, spans x 100 to 300.
    canvas->referenceResolution = {400.0f, 200.0f};
    canvasObject->AddComponent<engine::RectTransform>();
    engine::GameObject* o = scene_.CreateGameObject("Bar", &canvasObject->transform());
    o->AddComponent<engine::RectTransform>()->sizeDelta = {200.0f, 50.0f};
    image_ = o->AddComponent<engine::Image>();
  }
  void TearDown() override { engine::Screen::Reset(); }
  engine::Scene scene_;
  engine::Image* image_ = nullptr;
};

TEST_F(FillTest, FillAmountClipsTheImageFromItsLeftEdge) {
  UiDrawListBuilder builder(&Atlas(), &game::look::GamePictures());
  UiDrawList list;
  struct Case {
    float fill;
    float clipWidth;
  };
  // A full image is not clipped to itself: its command keeps the whole 400 px screen. A partly
  // filled one is clipped to its share of the bar's 200 px, so 0.25 gives 50 and 0.5 gives 100.
  for (const Case& c : {Case{1.0f, 400.0f}, Case{0.25f, 50.0f}, Case{0.5f, 100.0f}}) {
    SCOPED_TRACE(c.fill);
    image_->SetFillAmount(c.fill);
    builder.Build(scene_, {400.0f, 200.0f}, list);
    ASSERT_EQ(builder.items().size(), 1u);
    const UiDrawItem& item = builder.items()[0];
    ASSERT_GT(item.quadCount, 0u);
    // The command holding the image's quads clips at the fill: the bar starts at x = 100.
    const std::uint32_t index = item.firstQuad * 6;
    // Commands cover ranges of indices, not items, so the right one is found by asking whose range
    // holds the first index of the image's first quad.
    const engine::draw::UiDrawCommand* cmd = nullptr;
    for (const auto& command : list.commands) {
      if (index >= command.firstIndex && index < command.firstIndex + command.indexCount)
        cmd = &command;
    }
    ASSERT_NE(cmd, nullptr);
    const float expectedMin = c.fill < 1.0f ? 100.0f : 0.0f;
    EXPECT_FLOAT_EQ(cmd->clip.xMin(), expectedMin);
    EXPECT_FLOAT_EQ(cmd->clip.width, c.clipWidth);
  }
  image_->SetFillAmount(0.0f);
  builder.Build(scene_, {400.0f, 200.0f}, list);
  // An empty image may either issue no command at all or one whose clip has no width; both show
  // nothing.
  EXPECT_TRUE(list.commands.empty() || list.commands.back().clip.width == 0.0f);
}

// Every text the scene can show, on every level that shows something of its own (the milestones
// of levels 8, 20 and 25, the locked docks), is drawn from glyphs the atlas holds.
TEST(UiTextsTest, EveryCharacterOfEveryTextInTheSceneIsInTheAtlas) {
  for (int level : {1, 2, 8, 20, 25, 40}) {
    SCOPED_TRACE(level);
    GameSetup setup;
    setup.startLevel = level;
    GameFixture f(setup);
    f.Start();
    f.Advance(0.5);
    int texts = 0;
    // The scene's objects are searched rather than the draw list, because the list leaves out
    // hidden panels and would let their texts go unchecked.
    for (engine::GameObject* o : f.scene().objects()) {
      for (engine::Text* t : o->GetComponents<engine::Text>()) {
        ++texts;
        for (std::size_t at = 0; at < t->text.size();) {
          const char32_t cp = engine::draw::NextCodepoint(t->text, at);
          EXPECT_NE(Atlas().Find(cp), nullptr) << "U+" << std::hex << static_cast<unsigned>(cp)
                                               << " of \"" << t->text << "\" on " << o->name;
        }
      }
    }
    // Guards against the loop above passing because it found hardly any texts to look at.
    EXPECT_GT(texts, 5);
    EXPECT_EQ(ui_testing::Ui().milestoneText->text.empty(),
              level != 8 && level != 20 && level != 25);
  }
}

TEST(UiTextsTest, ACharacterTheAtlasLacksIsLeftOutAndReportedOnce) {
  GameFixture f;
  f.Start();
  f.Advance(0.5);
  engine::Text* label = f.levels().levelText.get();
  ASSERT_NE(label, nullptr);
  UiDrawListBuilder builder(&Atlas(), &game::look::GamePictures());
  UiDrawList list;
  const glm::vec2 screen(1080.0f, 1920.0f);
  builder.Build(f.scene(), screen, list);
  const UiDrawItem* plain = ItemOf(builder, *label->gameObject());
  ASSERT_NE(plain, nullptr);
  // The count is copied out now, since the item belongs to this Build and later ones replace it.
  const std::uint32_t quads = plain->quadCount;
  label->text += "\xF0\x9F\x98\x80";  // an emoji, which the font does not have
  // Three frames with the same missing character: a warning given per frame would be counted three
  // times below.
  for (int frame = 0; frame < 3; ++frame) builder.Build(f.scene(), screen, list);
  EXPECT_EQ(ItemOf(builder, *label->gameObject())->quadCount, quads) << "no box for it";
  int warnings = 0;
  for (const auto& line : f.log().lines()) {
    warnings += line.text.find("U+1F600") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1);
}

}  // namespace

namespace {

// The locked docks' labels stand in the world: drawn where the camera sees them, only while the
// dock is locked.
TEST(UiWorldTextTest, LockedDocksShowTheirUnlockLevelWhereTheCameraSeesThem) {
  struct Case {
    int level;
    int shownLocks;
  };
  // On level 1 two docks are still locked; by level 40 none is, so no label may be left in the
  // list.
  for (const Case& c : {Case{1, 2}, Case{40, 0}}) {
    SCOPED_TRACE(c.level);
    GameSetup setup;
    setup.startLevel = c.level;
    GameFixture f(setup);
    f.Start();
    f.Advance(0.5);
    UiDrawListBuilder builder(&Atlas(), &game::look::GamePictures());
    UiDrawList list;
    builder.Build(f.scene(), {1080.0f, 1920.0f}, list);
    int shown = 0;
    for (const UiDrawItem& item : builder.items()) {
      const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
      if (!text || item.graphic->gameObject()->name != "LockText") continue;
      ++shown;
      // rfind with position 0 can match only at the very start, so this asks whether the text
      // begins with "Lv. ".
      EXPECT_EQ(text->text.rfind("Lv. ", 0), 0u) << text->text;
      EXPECT_GT(item.quadCount, 0u);
      const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(
          item.graphic->gameObject()->transform().position());
      EXPECT_NEAR(item.rect.center().x, at.x, 0.5f);
      EXPECT_NEAR(item.rect.center().y, at.y, 0.5f);
      const engine::Rect glyphs = QuadBounds(list, item);
      // Looser than the half pixel allowed to the rectangle: the bounds of the glyphs depend on
      // the shapes of the characters, which need not lie evenly about the centre.
      EXPECT_NEAR(glyphs.center().x, at.x, 30.0f) << "centred on its place";
    }
    EXPECT_EQ(shown, c.shownLocks);
  }
}

}  // namespace

namespace {

// The face of a button sinks while a finger is down on it and comes back up when it lifts.
TEST(UiPressedTest, AButtonSinksWhileAFingerIsDownOnItAndRisesWhenItLifts) {
  GameFixture f;
  f.Start();
  f.Advance(0.5);
  engine::GameObject& exit = *ui_testing::Ui().exitPanel;
  exit.SetActive(true);
  f.Advance(0.5);
  engine::GameObject* button = ui_testing::Window(exit).FindChild("ContinueButton")->gameObject();
  // Measured once the panel is fully open, because the opening animation scales the window and
  // would move the button away from under the finger.
  const glm::vec2 at = button->GetComponent<engine::RectTransform>()->screenRect().center();
  UiDrawListBuilder builder(&Atlas(), &game::look::GamePictures());
  UiDrawList list;
  const glm::vec2 screen(1080.0f, 1920.0f);
  // The icon is drawn last: where its last quad stands tells where the face is.
  const auto faceY = [&] {
    builder.Build(f.scene(), screen, list);
    const UiDrawItem* item = ItemOf(builder, *button);
    EXPECT_NE(item, nullptr);
    if (!item) return 0.0f;
    // A copy of the item narrowed to its last quad lets QuadBounds measure that one alone: an item
    // of 5 quads starting at 12 becomes 1 quad at 16.
    UiDrawItem last = *item;
    last.firstQuad = item->firstQuad + item->quadCount - 1;
    last.quadCount = 1;
    return QuadBounds(list, last).center().y;
  };
  const float up = faceY();
  auto& input = engine::Input::System();
  // A queued touch takes effect only when the next frame runs, so each one is followed by Frame()
  // before the face is measured.
  input.QueueTouch({0, at, engine::TouchPhase::Began});
  f.Frame();
  const float down = faceY();
  EXPECT_LT(down, up - 3.0f) << "sunk onto its lip";
  input.QueueTouch({0, at, engine::TouchPhase::Ended});
  f.Frame();
  f.Advance(0.5);
  EXPECT_FALSE(exit.activeSelf()) << "the lift clicked it";
  // The click has closed the panel, so it is opened again to see the button at rest. The half
  // second matters: before the opening ends, the window's scale would give the face another
  // height.
  exit.SetActive(true);
  f.Advance(0.5);
  EXPECT_FLOAT_EQ(faceY(), up);
}

}  // namespace

namespace {

// Two canvases of their own, each with pictures: no game.
class DrawOrderTest : public testing::Test {
 protected:
  void TearDown() override { engine::Screen::Reset(); }
  engine::GameObject* MakeCanvas(const char* name, int sortingOrder) {
    engine::GameObject* o = scene_.CreateGameObject(name);
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {400.0f, 200.0f};
    canvas->sortingOrder = sortingOrder;
    o->AddComponent<engine::RectTransform>();
    return o;
  }
  engine::GameObject* MakeImage(const char* name, engine::GameObject* parent,
                                const char* sprite = "") {
    engine::GameObject* o = scene_.CreateGameObject(name, &parent->transform());
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::Image>()->sprite = sprite;
    return o;
  }
  // Builds a frame and names its items from the bottommost to the topmost. It also leaves builder_
  // and list_ filled with that frame, which the tests go on to inspect.
  std::vector<std::string> Order() {
    builder_.Build(scene_, {400.0f, 200.0f}, list_);
    std::vector<std::string> names;
    for (const UiDrawItem& item : builder_.items())
      names.push_back(item.graphic->gameObject()->name);
    return names;
  }
  engine::Scene scene_;
  UiDrawListBuilder builder_{&Atlas(), &game::look::GamePictures()};
  UiDrawList list_;
};

TEST_F(DrawOrderTest, HigherSortingOrderOnTopThenParentsBeforeChildrenThenSiblingsInOrder) {
  engine::Screen::Set(400, 200);
  engine::GameObject* front = nullptr;
  {
    engine::Scene::BuildScope build(scene_);
    // The front canvas is made first on purpose: in order of creation it would come out below, so
    // only its sorting order can put it on top.
    front = MakeCanvas("Front", 5);
    engine::GameObject* back = MakeCanvas("Back", 0);
    engine::GameObject* panel = MakeImage("FrontPanel", front);
    MakeImage("FrontPanelChild", panel);
    MakeImage("FrontSibling", front);
    MakeImage("BackPanel", back);
  }
  scene_.Step(0.016);
  EXPECT_EQ(Order(), (std::vector<std::string>{"BackPanel", "FrontPanel", "FrontPanelChild",
                                               "FrontSibling"}));
  // The list's quads follow the same order: what is listed later is drawn over the earlier.
  const auto& items = builder_.items();
  for (std::size_t i = 1; i < items.size(); ++i) {
    // Each item's quads begin at or after the end of the previous item's, so no two ranges
    // overlap.
    EXPECT_GE(items[i].firstQuad, items[i - 1].firstQuad + items[i - 1].quadCount);
  }
  // Only the canvas component is switched off; its object and the images below it stay active and
  // must disappear all the same.
  front->GetComponent<engine::Canvas>()->SetEnabled(false);
  EXPECT_EQ(Order(), (std::vector<std::string>{"BackPanel"})) << "a disabled canvas draws nothing";
}

TEST_F(DrawOrderTest, ASpriteWithoutAPictureIsAPlainBoxReportedOnce) {
  engine::Screen::Set(400, 200);
  engine::Log::SetStderrEnabled(false);
  // The sink has to be in place before the first Order(): the warning is given once, so one that
  // went by unrecorded would not come again.
  engine::RecordingLogSink log;
  {
    engine::Scene::BuildScope build(scene_);
    MakeImage("Odd", MakeCanvas("Canvas", 0), "no_such_picture");
  }
  scene_.Step(0.016);
  for (int frame = 0; frame < 3; ++frame) Order();
  ASSERT_EQ(builder_.items().size(), 1u);
  EXPECT_EQ(builder_.items()[0].quadCount, 1u);
  int warnings = 0;
  for (const auto& line : log.lines()) {
    warnings += line.text.find("no_such_picture") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1);
}

}  // namespace

namespace {

// The sizes are asserted first because the comparisons after them read both lists by the length of
// one. The vertices are compared byte for byte, so even the last bit of a float must agree;
// padding inside UiVertex would be compared too. A failed ASSERT leaves only this helper, and the
// caller goes on to its next step.
void ExpectSameLists(const UiDrawList& list, const UiDrawList& fresh) {
  ASSERT_EQ(list.vertices.size(), fresh.vertices.size());
  EXPECT_EQ(std::memcmp(list.vertices.data(), fresh.vertices.data(),
                        list.vertices.size() * sizeof(engine::draw::UiVertex)),
            0);
  EXPECT_EQ(list.indices, fresh.indices);
  ASSERT_EQ(list.commands.size(), fresh.commands.size());
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    EXPECT_EQ(list.commands[i].clip, fresh.commands[i].clip);
    EXPECT_EQ(list.commands[i].indexCount, fresh.commands[i].indexCount);
  }
}

// The builder keeps each text's laid-out glyphs from frame to frame: whatever changed about a
// text since the last frame, the list is the one a builder that never saw it makes.
TEST_F(FillTest, ATextChangedInAnyWayBetweenFramesIsDrawnAsAFreshBuilderDrawsIt) {
  // The caption hangs below the image so that the steps changing the image's fill can cut it away
  // and bring it back.
  engine::GameObject* o = scene_.CreateGameObject("Caption", image_->transform());
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->sizeDelta = {180.0f, 40.0f};
  auto* text = o->AddComponent<engine::Text>();
  text->text = "Level 10";
  text->fontSize = 24.0f;
  UiDrawListBuilder kept(&Atlas(), &game::look::GamePictures());
  UiDrawList list, fresh;
  // The steps build on each other: each is applied to what the earlier ones left, so "shown again"
  // needs the hiding before it. The first changes nothing, and its Build gives `kept` something to
  // keep; from the second on, anything stale would show.
  const struct {
    const char* change;
    std::function<void()> apply;
  } steps[] = {
      {"nothing", [] {}},
      {"the words", [&] { text->text = "Level 11"; }},
      {"the place",
       [&] {
         rect->anchoredPosition = {30.0f, -12.0f};
       }},
      {"the size",
       [&] {
         rect->sizeDelta = {60.0f, 40.0f};
       }},
      {"the colour",
       [&] {
         text->color = {0.2f, 0.4f, 0.9f, 1.0f};
       }},
      {"the font size", [&] { text->fontSize = 30.0f; }},
      {"the outline", [&] { text->outlineWidth = 2.0f; }},
      {"the alignment", [&] { text->alignment = engine::TextAnchor::UpperLeft; }},
      {"cut away by its image's fill", [&] { image_->SetFillAmount(0.0f); }},
      {"shown again", [&] { image_->SetFillAmount(1.0f); }},
      {"hidden a frame", [&] { o->SetActive(false); }},
      {"shown again", [&] { o->SetActive(true); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    kept.Build(scene_, {400.0f, 200.0f}, list);
    // A new builder for every step has nothing kept from earlier frames, so its list is the
    // measure for the one that `kept` makes.
    UiDrawListBuilder(&Atlas(), &game::look::GamePictures()).Build(scene_, {400.0f, 200.0f}, fresh);
    ExpectSameLists(list, fresh);
  }
}

// Pictures are kept from frame to frame as texts are: whatever changed about an image, or the
// control it shows, it is drawn as a builder that never saw it draws it.
TEST_F(FillTest, AnImageChangedInAnyWayBetweenFramesIsDrawnAsAFreshBuilderDrawsIt) {
  image_->sprite = "ToggleSFX";
  // The toggle's state changes the picture without any field of the image changing, so a builder
  // that compared only the image with its last frame would go on drawing the old state.
  auto* toggle = image_->gameObject()->AddComponent<engine::Toggle>();
  auto* rect = image_->rectTransform();
  UiDrawListBuilder kept(&Atlas(), &game::look::GamePictures());
  UiDrawList list, fresh;
  // Not const, since the last step enlarges it between two builds; the loop passes the current
  // value to both builders.
  glm::vec2 screen(400.0f, 200.0f);
  const struct {
    const char* change;
    std::function<void()> apply;
  } steps[] = {
      {"nothing", [] {}},
      {"switched off", [&] { toggle->SetIsOn(false); }},
      {"switched on", [&] { toggle->SetIsOn(true); }},
      {"the picture", [&] { image_->sprite = "SettingsButton"; }},
      {"a picture the look lacks", [&] { image_->sprite = "no such picture"; }},
      {"the picture back", [&] { image_->sprite = "ToggleSFX"; }},
      {"the place",
       [&] {
         rect->anchoredPosition = {30.0f, -12.0f};
       }},
      {"the size",
       [&] {
         rect->sizeDelta = {120.0f, 60.0f};
       }},
      {"the colour",
       [&] {
         image_->color = {0.2f, 0.4f, 0.9f, 0.8f};
       }},
      {"cut in half by its fill", [&] { image_->SetFillAmount(0.5f); }},
      {"cut away by its fill", [&] { image_->SetFillAmount(0.0f); }},
      {"whole again", [&] { image_->SetFillAmount(1.0f); }},
      {"hidden a frame", [&] { image_->gameObject()->SetActive(false); }},
      {"shown again", [&] { image_->gameObject()->SetActive(true); }},
      {"the backdrop on a larger screen",
       [&] {
         image_->sprite = "SettingsPanel";
         // This extra Build makes `kept` hold the backdrop as drawn for 400 x 200. Without it the
         // sprite and the screen would change in the same frame, and the new sprite alone would
         // explain a redraw. Now the screen size is the only difference, and the backdrop, which
         // has to cover the screen, must follow it.
         kept.Build(scene_, screen, list);
         screen = {800.0f, 400.0f};
       }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    kept.Build(scene_, screen, list);
    UiDrawListBuilder(&Atlas(), &game::look::GamePictures()).Build(scene_, screen, fresh);
    ExpectSameLists(list, fresh);
  }
}

}  // namespace
