#pragma once
// A picture on the interface, optionally partly filled (a progress bar): a fill amount below 1
// shows only that fraction of the picture, from its left edge.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  std::string sprite;

  // The shown fraction, always within 0..1 (NaN counts as 0).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
