#pragma once
// Renders a recipe into samples: mono floats at kSampleRate, every sample strictly inside
// (-1, 1). A looping recipe gives exactly `length` seconds whose end runs on into its start: what
// rings past the end (releases, echoes, reverb) is folded back onto the start, so the loop has
// no seam.

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/SteadyClock.h"
#include "platform/audio/SoundRecipe.h"

namespace platform::audio {

std::vector<float> RenderSound(const SoundRecipe& recipe);

// The same rendering a piece at a time, for a caller that must not stop for long (a page between
// its frames): each Step() works until the clock passes `until`, give or take a few thousand
// samples' work, and answers whether the clip is done; Take() then gives what RenderSound gives,
// sample for sample.
class SoundRenderer {
 public:
  using Clock = engine::SteadyClock;

  explicit SoundRenderer(SoundRecipe recipe);
  ~SoundRenderer();
  SoundRenderer(const SoundRenderer&) = delete;
  SoundRenderer& operator=(const SoundRenderer&) = delete;

  bool Step(Clock::time_point until);
  bool done() const;
  const SoundRecipe& recipe() const { return recipe_; }
  // The rendered samples, once done (empty before).
  std::vector<float> Take();

 private:
  struct Work;
  SoundRecipe recipe_;
  std::unique_ptr<Work> work_;
};

// The length RenderSound gives, in samples.
std::size_t RenderedLength(const SoundRecipe& recipe);

}  // namespace platform::audio
