/*
 * Checks the easing curves behind EaseValue in two ways: rules that hold for the whole list of
 * eases, and sample values for single curves. The first test walks kAllEases for end points,
 * clamping and NaN; the second walks a table of ease, time and expected result. Both loops set a
 * trace with the curve's name, so a failure shows which curve broke.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// Extended by hand: an ease missing from this list escapes the end point and clamping checks
// without any test failing.
constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
    Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

}  // namespace

TEST(EaseTest, EveryCurveStartsAndEndsExactlyAndClampsProgress) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(EaseName(ease));
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    // NaN compares false with every bound, so a clamp made of plain comparisons could let it
    // through; it must come out as 0.
    EXPECT_EQ(EaseValue(ease, std::nanf("")), 0.0f);
    // Continuity near the ends: no curve jumps at the clamp (Circ is steepest there).
    EXPECT_NEAR(EaseValue(ease, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(EaseValue(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(EaseTest, CurvesMatchTheirTextbookValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Out curves mirror In curves as 1 - In(1 - t). OutCubic at 0.25 is therefore 1 - 0.75^3 =
  // 0.578125, and InBounce at 0.5 is 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::OutCubic, 0.25f, 0.578125f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::OutSine, 1.0f / 3.0f, 0.5f},
      {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.5f, 0.5f},
      // Back overshoots by the classic 1.70158 factor: below 0 on the way in, above 1 on the way
      // out.
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << EaseName(c.ease) << " at " << c.t);
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}
