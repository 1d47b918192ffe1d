// The baker's coarser distance step: the same glyphs, each distance within half a step of the
// exact bake, on the step's grid counted from the outline, and the outline itself unmoved.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/draw/GlyphAtlas.h"

namespace {

engine::draw::GlyphAtlas Bake(int step) {
  const std::string out =
      std::string(TF_TEST_OUT_DIR) + "/distance_step_" + std::to_string(step) + ".atlas";
  const std::string command = std::string(TF_GLYPH_BAKE) + " --font " + TF_UI_FONT +
                              " --pixel-height 32 --distance-step " + std::to_string(step) +
                              " --out " + out + " " + TF_TEST_DATA_DIR + "/distance_step.json";
  EXPECT_EQ(std::system((command + " > /dev/null").c_str()), 0) << command;
  std::string error;
  auto atlas = engine::draw::GlyphAtlas::Load(out, error);
  EXPECT_TRUE(atlas) << error;
  return atlas ? *atlas : engine::draw::GlyphAtlas{};
}

TEST(GlyphBakeDistanceStepTest, DistancesKeepToTheStepAndStayWithinHalfOfItOfTheExactBake) {
  const engine::draw::GlyphAtlas exact = Bake(1);
  const engine::draw::GlyphAtlas coarse = Bake(8);
  ASSERT_EQ(exact.width, coarse.width);
  ASSERT_EQ(exact.height, coarse.height);
  ASSERT_EQ(exact.glyphs().size(), coarse.glyphs().size());
  ASSERT_NE(exact.Find(U'盘'), nullptr);
  const int onEdge = static_cast<int>(exact.onEdge);
  int offGrid = 0, exactOffGrid = 0, tooFar = 0, edgeMoved = 0;
  for (std::size_t i = 0; i < exact.pixels.size(); ++i) {
    const int before = exact.pixels[i];
    const int after = coarse.pixels[i];
    // 255 stands for every distance past the top of the byte.
    if (after != 255 && (after - onEdge) % 8 != 0) ++offGrid;
    if ((before - onEdge) % 8 != 0) ++exactOffGrid;
    if (std::abs(after - before) > 4) ++tooFar;
    if (before == onEdge && after != onEdge) ++edgeMoved;
  }
  EXPECT_EQ(offGrid, 0);
  EXPECT_EQ(tooFar, 0);
  EXPECT_EQ(edgeMoved, 0);
  // The exact bake is not on the grid already, or this would prove nothing.
  EXPECT_GT(exactOffGrid, 1000);
}

}  // namespace
