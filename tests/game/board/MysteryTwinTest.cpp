// Hidden stacks and their reveal, and the twin link, on a small headless board.

#include <gtest/gtest.h>

#include "tests/game/board/BoardScene.h"

namespace game {
namespace {

using testing::BoardScene;
using testing::kRedDark;
using testing::kRedLight;

// Drives hidden and twin stacks directly through Plate and Tray, with no level or controller flow
// around them. A test builds stacks in one tray, triggers a reveal or a twin check, then reads
// materials, active flags and the tap count. State flags change inside the call itself, while the
// dissolve and the destruction of objects need the scene clock, so tests read once right after the
// call and again after Step or Advance.
constexpr double kFrame = 1.0 / 60.0;

class MysteryTest : public ::testing::Test {
 protected:
  BoardScene board;
  // Must stay below `board`: members are initialised in declaration order, and this initialiser
  // already calls into the board.
  Tray* tray = board.MakeTray({0.0f, 0.0f, 0.0f});
};

TEST_F(MysteryTest, HiddenStackSharesOneMysteryCopyAndShowsTheQuestionMarkOnTopOnly) {
  Plate* stack = board.MakeStack(tray, 1, ColorType::Red, 3, /*isMystery=*/true);
  EXPECT_TRUE(stack->isMystery);
  const auto look = stack->singlePlates[0]->meshRenderer->sharedMaterials();
  ASSERT_EQ(look.size(), 2u);
  // Both slots hold the same material, and the loop below compares every plate with plate 0, so
  // one copy serves the whole stack.
  EXPECT_EQ(look[0], look[1]);
  EXPECT_NE(look[0], board.mystery);
  // The copy is tinted with the stack's dark colour; the shared asset must stay gray, or other
  // hidden stacks would take on this one's colour.
  EXPECT_EQ(look[0]->GetColor("_MainColor"), kRedDark);
  EXPECT_EQ(board.mystery->GetColor("_MainColor"), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
  for (std::size_t i = 0; i < 3; ++i) {
    const SinglePlate* plate = stack->singlePlates[i].get();
    EXPECT_EQ(plate->meshRenderer->sharedMaterials(), look);
    // The painted materials are remembered while hidden, because the reveal has to end on them.
    EXPECT_EQ(plate->originalMaterials, stack->originalMaterial);
    EXPECT_EQ(plate->questionMark->activeSelf(), i == 2) << i;
  }
}

// Reveals happen through the tray, as when a neighbouring stack is played.
TEST_F(MysteryTest, RevealDissolvesEveryPlateFromTheTapFrameAndEndsInTheStacksColours) {
  Plate* played = board.MakeStack(tray, 0, ColorType::Blue, 1);
  Plate* hidden = board.MakeStack(tray, 1, ColorType::Red, 3, true);
  board.scene.Step(kFrame);

  tray->CheckForMysteryPlates(played);

  EXPECT_FALSE(hidden->isMystery);
  EXPECT_FALSE(hidden->singlePlates[2]->questionMark->activeSelf());
  EXPECT_TRUE(hidden->dissolveParticle->activeSelf());
  for (const auto& plate : hidden->singlePlates) {
    const auto& own = plate->meshRenderer->sharedMaterials();
    // Each slot needs its own instance before the level is written; otherwise the dissolve would
    // show on the shared asset, which is checked below to stay at 1.
    ASSERT_TRUE(plate->meshRenderer->IsOwnInstance(0));
    ASSERT_TRUE(plate->meshRenderer->IsOwnInstance(1));
    // No Step has run since the reveal, so a value already below 1 means the first part of the
    // dissolve is applied within the call.
    EXPECT_LT(own[0]->GetFloat("_DissolveLevel"), 1.0f);
    EXPECT_GT(own[0]->GetFloat("_DissolveLevel"), 0.0f);
  }
  EXPECT_EQ(board.mystery->GetFloat("_DissolveLevel"), 1.0f);

  board.scene.Advance(0.3);
  for (const auto& plate : hidden->singlePlates) {
    // The comparison is by material, not colour: after a reveal all plates share the stack's one
    // pair, whereas a freshly painted stack has a separate pair per plate.
    EXPECT_EQ(plate->meshRenderer->sharedMaterials()[0], hidden->originalMaterial[0]);
    EXPECT_EQ(plate->meshRenderer->sharedMaterials()[1], hidden->originalMaterial[1]);
    EXPECT_EQ(BoardScene::SlotColor(plate.get(), 1), kRedLight);
  }
}

TEST_F(MysteryTest, StackCoveredWhileHiddenComesOutGrayWithoutAnotherGrayCheck) {
  Plate* played = board.MakeStack(tray, 3, ColorType::Blue, 1);
  Plate* hidden = board.MakeStack(tray, 2, ColorType::Red, 2, true);
  // On a hidden stack this only records the gray flag, so the reveal itself has to end in the gray
  // colours.
  hidden->EnableGrayLayer();
  board.scene.Step(kFrame);
  tray->CheckForMysteryPlates(played);
  board.scene.Advance(0.35);
  for (const auto& plate : hidden->singlePlates) {
    EXPECT_EQ(BoardScene::SlotColor(plate.get(), 0), Plate::GrayOf(kRedDark));
    EXPECT_EQ(BoardScene::SlotColor(plate.get(), 1), Plate::GrayOf(kRedLight));
  }
}

TEST_F(MysteryTest, RevealedStackCanBeTappedWhileItStillDissolves) {
  Plate* played = board.MakeStack(tray, 0, ColorType::Blue, 1);
  Plate* hidden = board.MakeStack(tray, 1, ColorType::Red, 1, true);
  hidden->HitCallback();
  EXPECT_EQ(board.taps(), 0);
  board.scene.Step(kFrame);
  tray->CheckForMysteryPlates(played);
  // No frame passes between the reveal and this tap: the hidden flag alone decides, not the
  // running dissolve.
  hidden->HitCallback();
  EXPECT_EQ(board.taps(), 1);
}

// ---- Twins
// ---------------------------------------------------------------------------------------

TEST_F(MysteryTest, TwinConnectorSitsBetweenThePairUnderTheFirstStack) {
  Plate* a = board.MakeStack(tray, 0, ColorType::Red, 2);  // world (-0.5, 0.05, 0.5)
  Plate* b = board.MakeStack(tray, 1, ColorType::Red, 2);  // world (0.5, 0.05, 0.5)
  BoardScene::Link(a, b);

  EXPECT_EQ(a->twin.get(), b);
  EXPECT_EQ(b->twin.get(), a);
  ASSERT_TRUE(a->twinConnector);
  EXPECT_FALSE(b->twinConnector);
  const engine::Transform& t = a->twinConnector->transform();
  EXPECT_EQ(t.parent(), a->twinConnectorParent.get());
  // Mid-point x 0 is 0.5 to the right of the connector parent; only that local x is kept.
  EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-5f);
  EXPECT_NEAR(t.localPosition().y, 0.248f, 1e-6f);
  EXPECT_NEAR(t.localPosition().z, 0.09f, 1e-6f);
  EXPECT_EQ(t.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(t.localScale(), glm::vec3(1.0f));
}

TEST_F(MysteryTest, CheckTwinRemovesTheConnectorAndTapsThePartner) {
  Plate* a = board.MakeStack(tray, 0, ColorType::Red, 1);
  Plate* b = board.MakeStack(tray, 1, ColorType::Red, 1);
  BoardScene::Link(a, b);
  // A separate handle is needed because the stack's own one is cleared at once, while the object
  // lives on, inactive, until the next step.
  engine::Ref<engine::GameObject> connector = a->twinConnector;

  b->CheckTwin();  // the partner holds no connector: it stays
  EXPECT_TRUE(connector);
  // One call gives exactly one tap, so the partner's tap does not bounce back through the link.
  EXPECT_EQ(board.taps(), 1);

  a->CheckTwin();
  EXPECT_FALSE(a->twinConnector);
  EXPECT_FALSE(connector->activeSelf());
  EXPECT_EQ(board.taps(), 2);
  board.scene.Step(kFrame);
  EXPECT_FALSE(connector);
}

TEST_F(MysteryTest, TwinWithoutPartnerPlaysAloneAndHiddenPartnerRefuses) {
  Plate* a = board.MakeStack(tray, 0, ColorType::Red, 1);
  // Marked as a twin by hand with no link, so the partner reference is empty and the check must
  // cope with that.
  a->isTwin = true;
  a->CheckTwin();
  EXPECT_EQ(board.taps(), 0);

  Plate* hidden = board.MakeStack(tray, 1, ColorType::Red, 1, true);
  BoardScene::Link(a, hidden);
  a->CheckTwin();
  // The hidden partner turns the forwarded tap down silently and keeps both its cover and its
  // link.
  EXPECT_EQ(board.taps(), 0);
  EXPECT_TRUE(hidden->isMystery);
  EXPECT_EQ(hidden->twin.get(), a);
}

}  // namespace
}  // namespace game
