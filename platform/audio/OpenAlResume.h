#pragma once

namespace platform::audio {

// Wakes the current OpenAL context where the platform holds audio back until the user interacts
// (browsers do); elsewhere nothing.
void ResumeOpenAlContext();

}  // namespace platform::audio
