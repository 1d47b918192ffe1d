/*
 * Turns each impulse into one Vibrate call of fixed length, keeping no state between calls.
 */
#include "platform/web/WebHaptics.h"

#include "platform/web/WebPage.h"

namespace platform::web {

void WebHaptics::Light() { Vibrate(kLightMs); }
void WebHaptics::Medium() { Vibrate(kMediumMs); }
void WebHaptics::Heavy() { Vibrate(kHeavyMs); }

}  // namespace platform::web
