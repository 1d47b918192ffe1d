// The sound bank made a piece at a time, as the page makes it between frames: every clip comes
// out sample for sample as when rendered in one go, however small the pieces, the short clips
// come first and the music last, and a long clip takes many pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/RenderSound.h"
#include "platform/audio/SoundBank.h"

using namespace platform::audio;

namespace {

std::vector<SoundRecipe> BundledRecipes() {
  std::vector<std::string> errors;
  std::vector<SoundRecipe> recipes = ReadSoundFolder(BundledSoundFolder(), errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  return recipes;
}

// A deadline already past: each step does the least it can.
SoundRenderer::Clock::time_point Now() { return SoundRenderer::Clock::now(); }

TEST(SteppedRenderTest, EveryBundledClipSteppedInTheSmallestPiecesIsTheClipRenderedWhole) {
  const std::vector<SoundRecipe> recipes = BundledRecipes();
  ASSERT_FALSE(recipes.empty());
  for (const auto& recipe : recipes) {
    SCOPED_TRACE(recipe.name);
    SoundRenderer renderer(recipe);
    int steps = 1;
    while (!renderer.Step(Now())) ++steps;
    EXPECT_TRUE(renderer.done());
    const std::vector<float> stepped = renderer.Take();
    const std::vector<float> whole = RenderSound(recipe);
    ASSERT_EQ(stepped.size(), whole.size());
    EXPECT_TRUE(stepped == whole)
        << "first difference at sample "
        << std::mismatch(stepped.begin(), stepped.end(), whole.begin()).first - stepped.begin();
    // A clip of a second or more is not made in one piece.
    if (RenderedLength(recipe) >= static_cast<std::size_t>(kSampleRate)) {
      EXPECT_GT(steps, 10);
    }
  }
}

TEST(SteppedRenderTest, TheBankHandsOverShortClipsFirstAndTheMusicLastEachOnce) {
  const std::vector<SoundRecipe> recipes = BundledRecipes();
  SoundBankRenderer bank(recipes);
  EXPECT_EQ(bank.pending().size(), recipes.size());
  std::vector<SoundClip> clips;
  int steps = 0;
  while (!bank.Step(Now(), [&](SoundClip&& clip) { clips.push_back(std::move(clip)); })) {
    ASSERT_LT(++steps, 1000000);
    EXPECT_EQ(bank.pending().size() + clips.size(), recipes.size());
  }
  EXPECT_TRUE(bank.done());
  EXPECT_TRUE(bank.pending().empty());
  ASSERT_EQ(clips.size(), recipes.size());
  std::vector<std::string> names;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    names.push_back(clips[i].name);
    if (i == 0) continue;
    const SoundClip& before = clips[i - 1];
    if (before.loop == clips[i].loop) {
      EXPECT_LE(before.samples.size(), clips[i].samples.size()) << clips[i].name;
    } else {
      EXPECT_FALSE(before.loop) << "a looping clip came before " << clips[i].name;
    }
  }
  EXPECT_EQ(clips.back().name, "bgm");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a clip came twice";
  for (const auto& recipe : recipes) {
    auto clip = std::find_if(clips.begin(), clips.end(),
                             [&](const SoundClip& c) { return c.name == recipe.name; });
    ASSERT_NE(clip, clips.end()) << recipe.name;
    EXPECT_EQ(clip->loop, recipe.loop);
    EXPECT_TRUE(clip->samples == RenderSound(recipe)) << recipe.name;
  }
}

}  // namespace
