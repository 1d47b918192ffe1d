/*
 * Makes resuming the OpenAL context a no-op on native builds.
 */
#include "platform/audio/OpenAlResume.h"

namespace platform::audio {

void ResumeOpenAlContext() {}

}  // namespace platform::audio
