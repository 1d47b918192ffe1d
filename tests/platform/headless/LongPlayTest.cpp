// Playing on and on: what the game holds for a board stays the size of one board, however many
// boards came before. Headless play draws nothing, so nothing else trims what drawing would.
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "tests/support/GameFixture.h"

using testing_support::GameFixture;

TEST(LongPlayTest, ReplayingALevelKeepsTheShownPiecesListsFlat) {
  GameFixture f;
  f.Start();
  f.Settle();
  const auto play = [&] { f.Play("hit 1\nsettle\nhit 3\nsettle\nreplay\nsettle\n"); };
  const auto& shown = f.scene().GetSystem<engine::RenderSystem>();
  for (int i = 0; i < 20; ++i) play();
  const std::size_t after20 = shown.heldEntries();
  for (int i = 0; i < 180; ++i) play();
  EXPECT_LE(shown.heldEntries(), after20 + after20 / 2)
      << "after 20 plays " << after20 << ", after 200 " << shown.heldEntries();
}
