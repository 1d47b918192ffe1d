/*
 * Turns a progress value into an eased one. EaseValue settles both ends itself and hands Curve
 * only values strictly between 0 and 1, so the formulas need not be exact at the ends. Curve
 * builds most families from a single In shape: the Out form mirrors it as 1 - In(1 - t), and InOut
 * joins two half-size copies. No state is kept, so calls can come in any order.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // overshoot of about 10 %
// InOut halves its curve and the overshoot with it; this larger constant dips to about -0.2, which
// leaves about -0.1 after halving.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four arcs of one parabola. Since d * d equals n, neighbouring arcs meet at 1, and the added
// constant is the low point of each bounce. For t = 0.5 the second arc applies: t becomes about
// -0.0455 and the result is about 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out forms: the In curve on the first half, the mirrored Out curve on the second.
template <class In>
float InOut(float t, In in) {
  // The shape passed in must give 1 at 1, or the halves would not meet at 0.5. With a square, t =
  // 0.25 gives 0.25 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float Power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InBackCurve(float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }
// Beyond 1 the root would be taken of a negative number and give NaN.
float InCircCurve(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
// The power alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
float InExpoCurve(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }

float Curve(Ease ease, float t) {
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return Power(t, 2);
    case Ease::OutQuad:
      return 1.0f - Power(u, 2);
    case Ease::InOutQuad:
      return InOut(t, [](float x) { return Power(x, 2); });
    case Ease::InCubic:
      return Power(t, 3);
    case Ease::OutCubic:
      return 1.0f - Power(u, 3);
    case Ease::InOutCubic:
      return InOut(t, [](float x) { return Power(x, 3); });
    case Ease::InQuart:
      return Power(t, 4);
    case Ease::OutQuart:
      return 1.0f - Power(u, 4);
    case Ease::InOutQuart:
      return InOut(t, [](float x) { return Power(x, 4); });
    case Ease::InQuint:
      return Power(t, 5);
    case Ease::OutQuint:
      return 1.0f - Power(u, 5);
    case Ease::InOutQuint:
      return InOut(t, [](float x) { return Power(x, 5); });
    case Ease::InExpo:
      return InExpoCurve(t);
    case Ease::OutExpo:
      return 1.0f - InExpoCurve(u);
    case Ease::InOutExpo:
      return InOut(t, InExpoCurve);
    case Ease::InCirc:
      return InCircCurve(t);
    case Ease::OutCirc:
      return 1.0f - InCircCurve(u);
    case Ease::InOutCirc:
      return InOut(t, InCircCurve);
    case Ease::InBack:
      return InBackCurve(t);
    case Ease::OutBack:
      return 1.0f - InBackCurve(u);
    case Ease::InOutBack:
      return InOut(t, [](float x) { return (kBackInOut + 1.0f) * x * x * x - kBackInOut * x * x; });
    case Ease::InElastic:
      // The shift of 10.75 brings the sine to -1 at t = 1, so the curve arrives at 1. The in-out
      // form has another period and therefore needs its own shift, 11.125.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      return InOut(t, [](float x) {
        return -std::pow(2.0f, 10.0f * x - 10.0f) * std::sin((x * 10.0f - 11.125f) * kElasticInOut);
      });
    case Ease::InBounce:
      return 1.0f - OutBounce(u);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(t, [](float x) { return 1.0f - OutBounce(1.0f - x); });
  }
  // Reached only for a value that is none of the enumerators, which then eases linearly.
  return t;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // NaN reads as the start
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t);
}

// The names are string literals, so the pointer stays valid for the whole run and must not be
// freed. A new enumerator needs a case here and in Curve.
const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "?";
}

}  // namespace engine
