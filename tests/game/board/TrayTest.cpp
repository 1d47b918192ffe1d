/*
 * Checks how a tray swaps its material between its own look, gray and mystery, and how playing a
 * stack opens hidden stacks beside it. OneTray describes a level as a GameSetup, a GameFixture
 * builds the game from it, and Start and Settle run before a test reaches the tray through one of
 * its stacks. The tests then set flags or call the tray directly, and Advance moves time on until
 * the dissolves have ended.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/board/Plate.h"
#include "game/board/Tray.h"
#include "tests/support/GameFixture.h"

using testing_support::GameFixture;
using testing_support::GameSetup;

namespace {

// One tray of four stacks (places 0 to 3) built by the real level build; the tray's mystery flag
// is given.
GameSetup OneTray(bool mystery, std::vector<GameFixture::StackSpec> stacks) {
  GameSetup setup;
  setup.levels = {GameFixture::LevelJson("t", 1, 1, {{0, 0, 0, mystery}, {4, 0, 0}}, stacks,
                                         {"Red", "Red", "Red", "Red", "Red", "Red", "Red", "Red"})};
  setup.startLevel = 2;  // no tutorial
  return setup;
}

game::Tray* TrayOf(GameFixture& f, int stack) { return f.stack(stack)->parentTray.get(); }

}  // namespace

TEST(TrayTest, GrayMaterialOnlyWithFourGrayStacks) {
  GameFixture f(OneTray(false, {{1}, {1}, {1}, {1}}));
  f.Start();
  f.Settle();
  game::Tray* tray = TrayOf(f, 0);
  auto original = tray->meshRenderer->sharedMaterial();
  for (int i = 0; i < 3; ++i) f.stack(i)->isGray = true;
  // Set by hand although one stack is not gray, so the test can tell whether a check that changes
  // nothing also leaves the flag alone.
  tray->isGray = true;
  tray->EnableGrayColor();
  EXPECT_EQ(tray->meshRenderer->sharedMaterial(), original) << "three of four gray";
  EXPECT_TRUE(tray->isGray) << "already showing its own look: the flag is left as it is";
  f.stack(3)->isGray = true;
  tray->EnableGrayColor();
  EXPECT_EQ(tray->meshRenderer->sharedMaterial(), tray->grayMaterial);
  // A played stack leaves three: the next check restores the tray's own look.
  tray->plates.pop_back();
  // The three stacks left are all still gray, so it is their number, not a mixed set of flags,
  // that ends the gray look.
  tray->isGray = true;
  tray->EnableGrayColor();
  EXPECT_EQ(tray->meshRenderer->sharedMaterial(), original);
}

TEST(TrayTest, MysteryLookIgnoresGrayChecksAndDissolvesOpen) {
  GameFixture f(OneTray(true, {{1}, {1}, {1}, {1}}));
  f.Start();
  f.Settle();
  game::Tray* tray = TrayOf(f, 0);
  ASSERT_TRUE(tray->isMystery);
  ASSERT_TRUE(tray->mysteryLid->activeSelf());
  // Four gray stacks would turn a plain tray gray, so the unchanged material shows that mystery
  // wins over both calls.
  for (int i = 0; i < 4; ++i) f.stack(i)->isGray = true;
  tray->EnableGrayColor();
  tray->DisableGrayColor();
  EXPECT_EQ(tray->meshRenderer->sharedMaterial(), tray->mysteryMaterial);

  tray->DisableMysteryColor();
  EXPECT_FALSE(tray->isMystery);
  EXPECT_TRUE(tray->mysteryParticle->activeSelf());
  // In the frame it starts, both dissolves have moved.
  EXPECT_LT(tray->trayRenderer->material()->GetFloat("_DissolveLevel"), 1.0f);
  EXPECT_GT(tray->coverRenderer->material()->GetFloat("_DissolveLevel"), -0.2f);
  // The two dissolves run in opposite directions: the tray's level falls to 0 while the cover's
  // climbs to 1.
  f.Advance(0.35);
  EXPECT_FLOAT_EQ(tray->trayRenderer->material()->GetFloat("_DissolveLevel"), 0.0f);
  EXPECT_FLOAT_EQ(tray->coverRenderer->material()->GetFloat("_DissolveLevel"), 1.0f);
  EXPECT_FALSE(tray->mysteryLid->activeSelf());
  EXPECT_EQ(tray->meshRenderer->sharedMaterial(), tray->originalMaterial);
}

// Playing a stack reveals the hidden stacks of the neighbouring places, not the opposite corner.
TEST(TrayTest, PlayedStackRevealsItsNeighbourPlacesOnly) {
  struct Case {
    int played;
    std::vector<int> revealed;
  };
  // Places 0 and 3 are opposite corners, as are 1 and 2, so playing 2 must leave 1 hidden.
  for (const Case& c : {Case{0, {1, 2}}, Case{2, {0, 3}}}) {
    std::vector<GameFixture::StackSpec> stacks(4, {1, 0, true});
    // With the played stack alone open at the start, any other open stack was revealed by the
    // play.
    stacks[static_cast<std::size_t>(c.played)].mystery = false;
    GameFixture f(OneTray(false, stacks));
    f.Start();
    f.Settle();
    ASSERT_TRUE(f.Hit(c.played));
    for (int i = 0; i < 4; ++i) {
      if (i == c.played) continue;
      bool expected = std::find(c.revealed.begin(), c.revealed.end(), i) != c.revealed.end();
      EXPECT_EQ(!f.stack(i)->isMystery, expected) << "played " << c.played << ", place " << i;
    }
  }
}
