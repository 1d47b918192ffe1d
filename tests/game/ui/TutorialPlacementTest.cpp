// Level 1's hand and hint as a new player sees them on the phone and in the window: the hand's
// fingertip at the edge of the stack it points at and none of the hand over that stack, a tap
// (press and lift) that loops until the stack is played, and a hint sentence clear of the board,
// the docks and the racks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Plate.h"
#include "game/content/Strings.h"
#include "game/input/ScreenOutline.h"
#include "game/presentation/BoardFraming.h"
#include "game/scene/GameScene.h"
#include "game/ui/TutorialManager.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using testing_support::GameFixture;
using testing_support::GameSetup;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string Describe(const engine::Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         " x " + std::to_string(r.height) + ")";
}

TEST(TutorialPlacementTest, TheHandPointsAtTheStacksEdgeAndTheHintKeepsClearOfThePieces) {
  struct Size {
    int width, height;
  };
  // 360 x 640 and 540 x 960 at device scale 1, the 390 x 844 phone at scale 3, the tallest
  // supported shape (9:21) and the phone turned.
  for (const char* language : {"en", "zh"})
    for (const Size size :
         {Size{360, 640}, Size{1170, 2532}, Size{540, 960}, Size{1080, 2520}, Size{2532, 1170}}) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(size.width) + " x " +
                   std::to_string(size.height));
      game::Strings::ResetForTests();
      game::Strings::SetCommandLineLanguage(language);
      GameSetup setup;
      setup.screenWidth = size.width;
      setup.screenHeight = size.height;
      GameFixture f(setup);
      f.Start();
      f.Advance(0.2);
      TutorialManager& tutorial = *f.game().refs().tutorialManager;
      ASSERT_TRUE(tutorial.isTutorialActive());
      Plate* pointed = tutorial.pointedStack();
      ASSERT_NE(pointed, nullptr);
      const engine::Camera& camera = *f.game().refs().camera;
      const ScreenPolygon outline = ScreenOutline(camera, *pointed->b_collider, true);
      const float px = BoardFraming::PixelsPerReferencePixel();

      const glm::vec2 tip = tutorial.fingertip();
      EXPECT_FALSE(PolygonContains(outline, tip)) << "the fingertip rests on the edge, not inside";
      EXPECT_LE(DistanceToPolygon(outline, tip), 8.0f * px) << "the fingertip is at the edge";
      const engine::Rect hand =
          tutorial.tutorialHand->GetComponent<engine::RectTransform>()->screenRect();
      float outlineBottom = outline.front().y, outlineRight = outline.front().x;
      for (glm::vec2 p : outline) {
        outlineBottom = std::min(outlineBottom, p.y);
        outlineRight = std::max(outlineRight, p.x);
      }
      // The hand comes from the right or from below; either way its whole rectangle is clear of the
      // stack.
      auto clear = [&](const engine::Rect& r) {
        return r.xMin() >= outlineRight - 0.01f || r.yMax() <= outlineBottom + 0.01f;
      };
      EXPECT_TRUE(clear(hand)) << "no part of the hand is over the stack: hand " << Describe(hand);

      const engine::Rect hint =
          tutorial.tutorialText1->GetComponent<engine::RectTransform>()->screenRect();
      const BoardFraming& framing = *f.game().refs().boardFraming;
      EXPECT_FALSE(Overlap(hint, framing.BoardScreenBounds()))
          << "hint " << Describe(hint) << " board " << Describe(framing.BoardScreenBounds());
      EXPECT_FALSE(Overlap(hint, framing.DocksScreenBounds()))
          << "hint " << Describe(hint) << " docks " << Describe(framing.DocksScreenBounds());
      EXPECT_FALSE(Overlap(hint, framing.RacksScreenBounds()))
          << "hint " << Describe(hint) << " racks " << Describe(framing.RacksScreenBounds());
      // The sentence wraps within its rectangle, so the rectangle on the screen keeps all of it
      // in sight, in either language.
      EXPECT_GE(hint.yMin(), 0.0f);
      EXPECT_LE(hint.yMax(), static_cast<float>(size.height));
      EXPECT_GE(hint.xMin(), 0.0f) << "hint " << Describe(hint);
      EXPECT_LE(hint.xMax(), static_cast<float>(size.width)) << "hint " << Describe(hint);

      // The tap: the hand shrinks towards its fingertip and comes back, again and again.
      float smallest = 1.0f, largest = 0.0f;
      int presses = 0;
      bool wasPressed = false;
      for (int frame = 0; frame < 60 * 3; ++frame) {
        f.Frame();
        const float scale = tutorial.tutorialHand->transform().localScale().x;
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
        const bool pressed = scale < 0.9f;
        if (pressed && !wasPressed) ++presses;
        wasPressed = pressed;
        const engine::Rect now =
            tutorial.tutorialHand->GetComponent<engine::RectTransform>()->screenRect();
        ASSERT_TRUE(clear(now)) << "pressing never brings the hand over it";
      }
      EXPECT_LT(smallest, 0.9f);
      EXPECT_FLOAT_EQ(largest, 1.0f);
      EXPECT_GE(presses, 2) << "the tap loops";
    }
  game::Strings::ResetForTests();
}

}  // namespace
}  // namespace game
