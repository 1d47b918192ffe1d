#pragma once
// The three impulses as vibrations of growing length, where the browser can vibrate (Android
// browsers; iOS browsers and desktops have no vibration and stay still).

#include "engine/services/HapticsService.h"

namespace platform::web {

class WebHaptics : public engine::HapticsService {
 public:
  static constexpr int kLightMs = 10;
  static constexpr int kMediumMs = 20;
  static constexpr int kHeavyMs = 40;

  void Light() override;
  void Medium() override;
  void Heavy() override;
};

}  // namespace platform::web
