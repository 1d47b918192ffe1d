#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the
// way covered. Robert Penner's family, the forms every tween library ships.

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased value of progress t. t is clamped to [0, 1] and the ends are exact (0 gives 0, 1 gives
// 1), so a tween lands on its end value whatever the curve; in between, Back and Elastic overshoot
// outside [0, 1].
float EaseValue(Ease ease, float t);

// For logs and tests: "OutCubic".
const char* EaseName(Ease ease);

}  // namespace engine
