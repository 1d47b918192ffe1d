#pragma once
// Penner easing functions: each maps a time fraction t in [0, 1] to a progress, 0 at 0 and 1 at 1
// (the back eases overshoot in between).

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InCirc, OutCirc, InOutCirc,
};

float Evaluate(Ease ease, float t);

}  // namespace engine
