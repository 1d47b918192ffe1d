// The short soak of the ordinary test run: fixed seeds, every game checked frame by frame. The
// long run is `make soak`.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Log.h"
#include "tests/soak/SoakGame.h"

namespace {

// Four shards of the same fixed seeds, so CTest can run them side by side.
constexpr std::uint64_t kGamesPerShard = 60;

class SoakTest : public ::testing::TestWithParam<int> {};

TEST_P(SoakTest, RandomPlayKeepsEveryInvariant) {
  engine::Log::SetStderrEnabled(false);
  const std::uint64_t first = 1 + static_cast<std::uint64_t>(GetParam()) * kGamesPerShard;
  long frames = 0;
  for (std::uint64_t seed = first; seed < first + kGamesPerShard; ++seed) {
    const soak::SoakGameResult result = soak::PlaySoakGame(seed);
    frames += result.frames;
    EXPECT_TRUE(result.violations.empty()) << soak::ReproductionReport(result, "");
  }
  EXPECT_GT(frames, 0);
  engine::Log::SetStderrEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "shard" + std::to_string(info.param); });

}  // namespace
