#pragma once
// Renders a recipe into samples: mono floats at kSampleRate, every sample strictly inside
// (-1, 1). A looping recipe gives exactly `length` seconds whose end runs on into its start: what
// rings past the end (releases, echoes, reverb) is folded back onto the start, so the loop has
// no seam.

#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace platform::audio {

std::vector<float> RenderSound(const SoundRecipe& recipe);

// The length RenderSound gives, in samples.
std::size_t RenderedLength(const SoundRecipe& recipe);

}  // namespace platform::audio
