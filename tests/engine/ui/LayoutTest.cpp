/*
 * Checks how canvas and child rectangles are worked out from screen size, anchors, pivot, offsets
 * and scale. The fixture builds a canvas first and then hangs rectangles below it, and the tests
 * compare results in canvas units or pixels, with y growing upwards. Screen size is shared state,
 * so a test that needs another size sets it before making its canvas.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class LayoutTest : public ::testing::Test {
 protected:
  // Reset on both sides, so a size set by one test reaches neither the next test here nor those in
  // other suites.
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }

  RectTransform* MakeCanvas(float match = 0.0f) {
    GameObject* o = scene.CreateGameObject("Canvas");
    auto* canvas = o->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = match;
    return o->AddComponent<RectTransform>();
  }
  RectTransform* MakeRect(RectTransform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                          glm::vec2 position, glm::vec2 sizeDelta, glm::vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = scene.CreateGameObject("rect", parent->transform());
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = position;
    r->sizeDelta = sizeDelta;
    r->pivot = pivot;
    return r;
  }

  Scene scene;
};

}  // namespace

TEST_F(LayoutTest, CanvasSizeFollowsTheMatchedSide) {
  struct Case {
    int w, h;
    float match;
    glm::vec2 size;
  };
  const Case cases[] = {
      {1080, 1920, 0.0f, {1080, 1920}},
      {540, 960, 1.0f, {1080, 1920}},
      {1170, 2532, 0.0f, {1080, 2337.2308f}},        // a taller phone: width kept
      {1170, 2532, 1.0f, {887.2038f, 1920}},         // height kept
      {1536, 2048, 0.0f, {1080, 1440}},              // a tablet
      {2160, 1920, 0.5f, {1527.3506f, 1357.6450f}},  // halfway in log scale: factor sqrt(2)
  };
  // The last case has ratios 2160/1080 = 2 and 1920/1920 = 1; halfway in log scale is sqrt(2 * 1)
  // = 1.4142, and 2160/1.4142 gives 1527.35.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
    Screen::Set(c.w, c.h);
    RectTransform* root = MakeCanvas(c.match);
    const Rect r = root->canvasRect();
    EXPECT_NEAR(r.width, c.size.x, 1e-2f);
    EXPECT_NEAR(r.height, c.size.y, 1e-2f);
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_NEAR(root->screenRect().width, static_cast<float>(c.w), 1e-2f);
  }
}

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceChildren) {
  RectTransform* root = MakeCanvas();  // 1080 x 1920
  // A full-screen panel inset by 40 on each side.
  RectTransform* panel = MakeRect(root, {0, 0}, {1, 1}, {0, 0}, {-80, -80});
  EXPECT_EQ(panel->canvasRect(), (Rect{40, 40, 1000, 1840}));
  // The same size measured from the pivot: a centred pivot puts the lower left corner at minus
  // half of 1000 x 1840.
  EXPECT_EQ(panel->rect(), (Rect{-500, -920, 1000, 1840}));
  // A button 200 x 100 pinned 20 from the panel's top right corner by a top-right pivot.
  RectTransform* button = MakeRect(panel, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1, 1});
  // The panel's top right corner is (1040, 1880); 20 in from it puts the pivot at (1020, 1860),
  // and taking off the size gives (820, 1760).
  EXPECT_EQ(button->canvasRect(), (Rect{820, 1760, 200, 100}));
  // A bar stretched across the bottom tenth of the panel.
  RectTransform* bar = MakeRect(panel, {0, 0}, {1, 0.1f}, {0, 10}, {0, 0});
  // A tenth of the panel's 1840 is 184, and the offset of 10 lifts the bar from 40 to 50.
  const Rect b = bar->canvasRect();
  EXPECT_NEAR(b.x, 40, 1e-3f);
  EXPECT_NEAR(b.y, 50, 1e-3f);
  EXPECT_NEAR(b.width, 1000, 1e-3f);
  EXPECT_NEAR(b.height, 184, 1e-3f);
}

TEST_F(LayoutTest, ScaleShrinksAboutThePivotWithChildren) {
  RectTransform* root = MakeCanvas();
  RectTransform* panel = MakeRect(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
  RectTransform* child = MakeRect(panel, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(panel->canvasRect(), (Rect{340, 810, 400, 300}));
  // The child's centre sits on the panel's corner, (940, 1260) at full scale and (740, 1110) at
  // half; its 50 x 50 then starts 25 lower on both axes.
  EXPECT_EQ(child->canvasRect(), (Rect{715, 1085, 50, 50}));
  panel->transform()->SetLocalScale({0, 0, 1});
  EXPECT_EQ(child->canvasRect().width, 0.0f);
}

TEST_F(LayoutTest, ScreenPositionPlacesThePivotOnAPixel) {
  Screen::Set(540, 960);  // half the reference: 2 canvas units a pixel
  RectTransform* root = MakeCanvas();
  RectTransform* panel = MakeRect(root, {0, 0}, {1, 1}, {0, 0}, {-100, -100});
  RectTransform* hand = MakeRect(panel, {0, 1}, {0, 1}, {0, 0}, {50, 50}, {0.2f, 0.8f});
  // The pixel is canvas point (246, 912), which lies 196 right of and 958 below the hand's anchor
  // at (50, 1870).
  hand->SetScreenPosition({123, 456});
  EXPECT_NEAR(hand->screenPosition().x, 123, 1e-3f);
  EXPECT_NEAR(hand->screenPosition().y, 456, 1e-3f);
  // The hand's 50 units cover 25 pixels, so its rectangle starts at (118, 436).
  const Rect r = hand->screenRect();
  EXPECT_NEAR(r.x, 123 - 0.2f * 25, 1e-3f);
  EXPECT_NEAR(r.y, 456 - 0.8f * 25, 1e-3f);
}
