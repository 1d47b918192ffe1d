// Games the soak of random play once found breaking an invariant, each replayed with the same
// checks: the level, the seed and the shortest script that still showed the fault.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/scene/GameContent.h"
#include "tests/soak/SoakGame.h"

namespace {

struct Finding {
  std::string name;
  std::string
      levelFile;  // from the source folder; kept there, so a remade bundled set moves nothing
  std::uint64_t seed;
  std::string script;
  friend void PrintTo(const Finding& f, std::ostream* out) { *out << f.name; }
};

class SoakFindingsTest : public ::testing::TestWithParam<Finding> {};

TEST_P(SoakFindingsTest, KeepsEveryInvariant) {
  engine::Log::SetStderrEnabled(false);
  const Finding& finding = GetParam();
  soak::SoakGameResult result;
  result.seed = finding.seed;
  result.levelName = finding.levelFile;
  const std::string path = std::string(TF_SOURCE_DIR) + "/" + finding.levelFile;
  result.levelText = game::ReadTextFile(path).value_or("");
  ASSERT_FALSE(result.levelText.empty()) << path;
  result.script = finding.script;
  soak::PlayScript(result);
  EXPECT_GT(result.frames, 0);
  EXPECT_TRUE(result.violations.empty()) << soak::ReproductionReport(result, "");
  engine::Log::SetStderrEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(
    Found, SoakFindingsTest,
    ::testing::Values(
        // Lost while the next target was still coming in; on arrival it took its plates from two
        // docks, and the packing that ran inside that fill read the second dock as still full:
        // the first dock kept the colour with no plate in it.
        Finding{"DrainAfterALossLeavesNoColouredEmptyDock", "tests/support/levels/11.json", 305,
                "wait 0.642\nwait 0.074\nhit 16\nresume\nwait 0.368\ntap 3\ntap 4\nwait 0.163\n"
                "tap 16\ntap 1\nwait 2.417\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
