// Plate stacks on a small headless board: building, painting, gray state, the tap's refusals and
// the two halves of a played tap (leaving the tray, splitting a stack after a part-way placement).

#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "tests/game/board/BoardScene.h"

namespace game {
namespace {

using testing::BoardScene;
using testing::kPlateStep;
using testing::kRedDark;
using testing::kRedLight;

// Takes a stack through its whole life on BoardScene: built, painted, grayed, tapped or refused,
// removed from its tray, split and destroyed. Refusals are read from board.taps(), which must not
// move, and from flags and lists that must stay as they were. The count of material copies is
// shared by everything in the process, so tests compare two readings and never rely on its
// absolute value. The split tests mark plates as sent and move them under a dock before calling
// DetachSentPlates, since that call decides by the sent marks which plates stay.
constexpr float kEps = 1e-5f;

void ExpectColor(const engine::Color& actual, const engine::Color& expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
  EXPECT_NEAR(actual.w, expected.w, kEps);
}

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
}

// Takes the light colour first, although the dark one sits in slot 0 and the light one in slot 1.
void ExpectPainted(const Plate* stack, const engine::Color& light, const engine::Color& dark) {
  for (const auto& plate : stack->singlePlates) {
    ExpectColor(BoardScene::SlotColor(plate.get(), 0), dark);
    ExpectColor(BoardScene::SlotColor(plate.get(), 1), light);
  }
}

class PlateTest : public ::testing::Test {
 protected:
  BoardScene board;
  Tray* tray = board.MakeTray({0.0f, 0.0f, 0.0f});
};

// ---- Building ----------------------------------------------------------------------------------

TEST_F(PlateTest, StackOfOneKeepsTheTemplateColliderAndHoldsOnlyItsBottomPlate) {
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 1);
  EXPECT_TRUE(stack->stackPlates.empty());
  ASSERT_EQ(stack->singlePlates.size(), 1u);
  // The bottom plate is a component on the stack's own object. That is why a stack of one has one
  // single plate but no stack plates, and why moving the bottom plate moves the whole stack.
  EXPECT_EQ(stack->singlePlates[0].get(), stack->gameObject()->GetComponent<SinglePlate>());
  EXPECT_EQ(stack->singlePlateThis, stack->singlePlates[0]);
  ExpectVec(stack->b_collider->size, {0.9f, 0.15f, 0.9f});
  ExpectVec(stack->b_collider->center, {0.0f, 0.075f, 0.0f});
}

TEST_F(PlateTest, StackOfNPlatesUpperPlatesAtMultiplesOfTheStepAndColliderNTimesAsTall) {
  for (int n : {2, 5}) {
    SCOPED_TRACE(n);
    Plate* stack = board.MakeStack(tray, 0, ColorType::Red, n);
    ASSERT_EQ(stack->singlePlates.size(), static_cast<std::size_t>(n));
    ASSERT_EQ(stack->stackPlates.size(), static_cast<std::size_t>(n - 1));
    // Starts at 1 because plate 0 is the stack itself; upper plate i is kept at index i - 1.
    for (int i = 1; i < n; ++i) {
      const auto& object = stack->stackPlates[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(object->transform().parent(), stack->transform());
      ExpectVec(object->transform().localPosition(), kPlateStep * static_cast<float>(i));
      EXPECT_EQ(stack->singlePlates[static_cast<std::size_t>(i)].get(),
                object->GetComponent<SinglePlate>());
    }
    ExpectVec(stack->b_collider->size, {0.9f, 0.15f * n, 0.9f});
    // The centre rises with the height so that the foot stays at the pivot: for five plates the
    // height is 0.75 and the centre 0.375, which puts the lower face at 0.
    ExpectVec(stack->b_collider->center, {0.0f, 0.075f * n, 0.0f});
  }
}

TEST_F(PlateTest, PaintingCopiesTheTemplateMaterialsAndColoursEveryPlate) {
  const auto copiesBefore = engine::Material::CopyCount();
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 3);
  // Three plates with two slots each give 6; painting that copied a slot twice would show up here
  // as a higher number.
  EXPECT_EQ(engine::Material::CopyCount() - copiesBefore, 6);  // two per plate, once each
  ExpectPainted(stack, kRedLight, kRedDark);
  ExpectColor(stack->lightColor, kRedLight);
  ExpectColor(stack->darkColor, kRedDark);
  EXPECT_EQ(stack->colorInfo, ColorType::Red);
  // The template keeps its own look, and no two plates share a material.
  ExpectColor(board.plateDark->GetColor("_Color"), {1, 1, 1, 1});
  ExpectColor(board.plateLight->GetColor("_Color"), {1, 1, 1, 1});
  const auto& bottom = stack->singlePlates[0]->meshRenderer->sharedMaterials();
  // With separate materials, one plate can change its look without touching its neighbours.
  EXPECT_NE(bottom[0], stack->singlePlates[1]->meshRenderer->sharedMaterials()[0]);
  // The stack's remembered pair is the bottom plate's own painted copies, not the template's
  // materials.
  EXPECT_EQ(stack->originalMaterial[0], bottom[0]);
  EXPECT_EQ(stack->originalMaterial[1], bottom[1]);
  for (const auto& plate : stack->singlePlates) EXPECT_EQ(plate->color, ColorType::Red);
  // Upper plates' trails run dark to light; the bottom plate keeps the template's trail.
  ExpectColor(stack->singlePlates[2]->trail->startColor, kRedDark);
  ExpectColor(stack->singlePlates[2]->trail->endColor, kRedLight);
  ExpectColor(stack->singlePlates[0]->trail->startColor, {1, 1, 1, 1});
}

TEST(PlateColorsTest, GrayIsEveryChannelMinusPointThreeAndEqualityHasATinyTolerance) {
  // Alpha drops as well, from 1.0 to 0.7, and blue goes from 0.3 to 0.0.
  ExpectColor(Plate::GrayOf({0.9f, 0.5f, 0.3f, 1.0f}), {0.6f, 0.2f, 0.0f, 0.7f});
  // The tolerance lies between the two differences tried here: 5e-6 still counts as equal, 2e-5
  // does not.
  EXPECT_TRUE(Plate::ColorsEqual({0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f + 5e-6f, 1.0f}));
  EXPECT_FALSE(Plate::ColorsEqual({0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f + 2e-5f, 1.0f}));
  // Alpha takes part in the comparison, so colours that differ only there are unequal.
  EXPECT_FALSE(Plate::ColorsEqual({0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.9f}));
}

// ---- Gray state --------------------------------------------------------------------------------

TEST_F(PlateTest, GrayingTwiceNeitherDarkensNorCopiesAndRevertingTwiceCopiesNothing) {
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 3);
  stack->EnableGrayLayer();
  EXPECT_TRUE(stack->isGray);
  ExpectPainted(stack, Plate::GrayOf(kRedLight), Plate::GrayOf(kRedDark));

  // Read after the first graying, which is free to copy; only the repeated call must not.
  auto copies = engine::Material::CopyCount();
  stack->EnableGrayLayer();
  EXPECT_EQ(engine::Material::CopyCount(), copies);
  // Gray has to come from the original colour, not the current one. A channel of 0.9 becomes 0.6,
  // and subtracting again would give 0.3.
  ExpectPainted(stack, Plate::GrayOf(kRedLight), Plate::GrayOf(kRedDark));

  stack->DisableGrayLayer();
  EXPECT_FALSE(stack->isGray);
  ExpectPainted(stack, kRedLight, kRedDark);
  copies = engine::Material::CopyCount();
  stack->DisableGrayLayer();
  // The revert is also called directly, since it must be harmless on a stack that already shows
  // its own colours.
  stack->RevertToOriginalColor();
  EXPECT_EQ(engine::Material::CopyCount(), copies);
}

TEST_F(PlateTest, GrayingOneTwinGraysThePartnerAndUngrayingItUngraysThePartner) {
  Plate* a = board.MakeStack(tray, 0, ColorType::Red, 2);
  Plate* b = board.MakeStack(tray, 1, ColorType::Blue, 2);
  BoardScene::Link(a, b);

  // Each twin points at the other, so the spread has to stop once both are gray instead of running
  // back and forth.
  b->EnableGrayLayer();
  EXPECT_TRUE(a->isGray);
  ExpectPainted(a, Plate::GrayOf(kRedLight), Plate::GrayOf(kRedDark));

  a->DisableGrayLayer();
  EXPECT_FALSE(b->isGray);
  // The partner returns to its own blue: the change of state is shared, the colours are not.
  ExpectPainted(b, testing::kBlueLight, testing::kBlueDark);
}

TEST_F(PlateTest, HiddenStackKeepsItsLookThroughGrayChanges) {
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 2, /*isMystery=*/true);
  const auto look = stack->singlePlates[1]->meshRenderer->sharedMaterials();
  const auto copies = engine::Material::CopyCount();
  stack->EnableGrayLayer();
  // The flag follows the call even though the look does not, so a later reveal can tell that the
  // stack is covered.
  EXPECT_TRUE(stack->isGray);
  stack->DisableGrayLayer();
  EXPECT_FALSE(stack->isGray);
  EXPECT_EQ(engine::Material::CopyCount(), copies);
  EXPECT_EQ(stack->singlePlates[1]->meshRenderer->sharedMaterials(), look);
  EXPECT_TRUE(stack->isMystery);
}

// ---- Tap ---------------------------------------------------------------------------------------

struct Refusal {
  const char* name;
  // A plain function pointer is enough because the lambdas capture nothing; what they need comes
  // in as arguments.
  void (*arrange)(BoardScene&, Plate* stack, Plate* partner);
};

TEST(PlateTapTest, RefusedTapsChangeNothingAndAreSilent) {
  const Refusal cases[] = {
      {"game over", [](BoardScene& b, Plate*, Plate*) { b.core->isGameOver = true; }},
      {"hidden", [](BoardScene&, Plate* s, Plate*) { s->EnableMysteryLayer(); }},
      {"gray", [](BoardScene&, Plate* s, Plate*) { s->EnableGrayLayer(); }},
      {"gray twin, gray partner",
       [](BoardScene&, Plate* s, Plate* p) {
         // The link comes first so that the graying reaches the partner too. With a free partner
         // the tap would be accepted.
         BoardScene::Link(s, p);
         s->EnableGrayLayer();
       }},
      {"already played", [](BoardScene&, Plate* s, Plate*) { s->isClicked = true; }},
      {"under a mystery tray", [](BoardScene&, Plate* s, Plate*) { s->isTrayMystery = true; }},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new board, so a finished game or a counted tap cannot leak into the next
    // one.
    BoardScene b;
    Tray* t = b.MakeTray({0.0f, 0.0f, 0.0f});
    Plate* stack = b.MakeStack(t, 0, ColorType::Red, 2);
    Plate* partner = b.MakeStack(t, 1, ColorType::Blue, 2);
    c.arrange(b, stack, partner);
    // Remembered rather than assumed false, because the already played case starts with the flag
    // set.
    const bool clicked = stack->isClicked;
    stack->HitCallback();
    EXPECT_EQ(b.taps(), 0);
    EXPECT_EQ(stack->isClicked, clicked);
    // The collider stays on after a refusal, so the stack can still be touched once the cause is
    // gone.
    EXPECT_TRUE(stack->b_collider->enabled());
    EXPECT_EQ(t->plates.size(), 2u);
  }
}

TEST_F(PlateTest, TapThatPlacesNothingOnlySoundsAndLeavesTheStackTappable) {
  // An empty board: no target, no dock, so the first plate fits nowhere.
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 2);
  stack->HitCallback();
  EXPECT_EQ(board.taps(), 1);
  // The sound plays even when nothing can be placed, but the stack must not count as played, or
  // the second tap below would be refused.
  EXPECT_FALSE(stack->isClicked);
  EXPECT_TRUE(stack->b_collider->enabled());
  EXPECT_EQ(stack->singlePlates.size(), 2u);
  EXPECT_EQ(tray->plates.size(), 1u);
  stack->HitCallback();
  EXPECT_EQ(board.taps(), 2);
}

TEST_F(PlateTest, GrayTwinWhosePartnerIsFreeIsTappedLikeAnyStack) {
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 1);
  Plate* partner = board.MakeStack(tray, 1, ColorType::Blue, 1);
  BoardScene::Link(stack, partner);
  stack->EnableGrayLayer();
  // Only the flag is cleared. DisableGrayLayer would spread over the link and ungray the tapped
  // stack as well, leaving nothing to test.
  partner->isGray = false;  // the partner has since been uncovered on its own
  stack->HitCallback();
  EXPECT_EQ(board.taps(), 1);

  Plate* lone = board.MakeStack(tray, 2, ColorType::Red, 1);
  // Set without a link, so there is no partner to ask; gray alone does not block such a stack.
  lone->isTwin = true;  // a twin whose partner is gone
  lone->EnableGrayLayer();
  lone->HitCallback();
  EXPECT_EQ(board.taps(), 2);
}

// ---- Leaving the tray --------------------------------------------------------------------------

TEST_F(PlateTest, PlayedStackLeavesItsTrayRevealingItsNeighboursAndDroppingItsUpperPlates) {
  // Places 1 and 2 lie next to place 0 and place 3 lies diagonally across, so playing this stack
  // should uncover two of the three hidden ones.
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 3);
  Plate* right = board.MakeStack(tray, 1, ColorType::Blue, 1, true);
  Plate* below = board.MakeStack(tray, 2, ColorType::Blue, 1, true);
  Plate* opposite = board.MakeStack(tray, 3, ColorType::Blue, 1, true);
  // Set by hand so that clearing it on leaving can be seen.
  tray->isFull = true;
  // The top plate was already taken by its flight into a dock.
  engine::GameObject* dockPlace = board.scene.CreateGameObject("DockPlace");
  engine::GameObject* top = stack->stackPlates[1].get();
  top->transform().SetParent(&dockPlace->transform(), true);
  // Taken before leaving, to show that the change of parent does not shift the plate.
  const glm::vec3 middleWorld = stack->stackPlates[0]->transform().position();

  stack->LeaveTray();

  EXPECT_FALSE(stack->b_collider->enabled());
  EXPECT_FALSE(tray->isFull);
  EXPECT_FALSE(right->isMystery);
  EXPECT_FALSE(below->isMystery);
  EXPECT_TRUE(opposite->isMystery);
  // Four stacks less the one played.
  ASSERT_EQ(tray->plates.size(), 3u);
  for (const auto& p : tray->plates) EXPECT_NE(p.get(), stack);
  const engine::Transform* place = tray->slots[0].get();
  // The middle plate was still a child of the stack. It is handed to the tray's place so that it
  // does not ride along when the bottom plate flies off.
  EXPECT_EQ(stack->stackPlates[0]->transform().parent(), place);
  ExpectVec(stack->stackPlates[0]->transform().position(), middleWorld);
  // A plate that already has a new parent is left there; pulling it back to the tray would break
  // its flight.
  EXPECT_EQ(top->transform().parent(), &dockPlace->transform());
}

// ---- Part-way placement ------------------------------------------------------------------------

class PartWayTest : public PlateTest {
 protected:
  // What the rules and a flight into a dock do to a plate within the tap: mark it, and move it
  // under its dock place, world transform kept (the jump itself starts in a later frame).
  void Send(SinglePlate* plate, glm::vec3 dockPosition) {
    plate->isSent = true;
    engine::GameObject* dock = board.scene.CreateGameObject("DockPlace");
    dock->transform().SetPosition(dockPosition);
    plate->transform()->SetParent(&dock->transform(), true);
  }
};

TEST_F(PartWayTest, NothingSentChangesNothing) {
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 3);
  // The same stack coming back means that nothing was split, so callers can compare the result
  // with the stack they started from.
  EXPECT_EQ(stack->DetachSentPlates(), stack);
  EXPECT_EQ(stack->singlePlates.size(), 3u);
  EXPECT_EQ(stack->stackPlates.size(), 2u);
  EXPECT_TRUE(stack->b_collider->enabled());
}

TEST_F(PartWayTest, UnsentPlatesStayOnTheBoardAsAStackThatTakesTheOldOnesPlace) {
  // Created first, so it takes entry 0 in the lists although it stands in place 1. The split stack
  // is then entry 1 in place 0, which keeps list index and place apart.
  Plate* before = board.MakeStack(tray, 1, ColorType::Blue, 1);
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 4);
  SinglePlate* plates[4];
  // Collected before the split, which cuts the old stack's own list from four plates to two.
  for (int i = 0; i < 4; ++i) plates[i] = stack->singlePlates[static_cast<std::size_t>(i)].get();
  // Recorded before anything is sent, because moving the bottom plate moves all its children and
  // the split has to bring these two back.
  const glm::vec3 world2 = plates[2]->transform()->position();
  const glm::vec3 world3 = plates[3]->transform()->position();
  Send(plates[0], {5.0f, 3.0f, 0.0f});  // the stack's own object flies away...
  Send(plates[1], {6.0f, 3.0f, 0.0f});

  Plate* standing = stack->DetachSentPlates();

  ASSERT_NE(standing, nullptr);
  ASSERT_NE(standing, stack);
  // ...while the plates left behind stay where they stood, held by the new stack.
  EXPECT_EQ(standing->gameObject(), plates[2]->gameObject());
  // The lowest unsent plate becomes the root of the new stack and takes the old one's slot as
  // parent; the plates above it hang under it.
  EXPECT_EQ(standing->transform()->parent(), tray->slots[0].get());
  ExpectVec(plates[2]->transform()->position(), world2);
  ExpectVec(plates[3]->transform()->position(), world3);
  EXPECT_EQ(plates[3]->transform()->parent(), standing->transform());
  ASSERT_EQ(standing->singlePlates.size(), 2u);
  EXPECT_EQ(standing->singlePlates[0].get(), plates[2]);
  EXPECT_EQ(standing->singlePlates[1].get(), plates[3]);
  ASSERT_EQ(standing->stackPlates.size(), 1u);
  EXPECT_EQ(standing->stackPlates[0].get(), plates[3]->gameObject());
  // Four plates less the two sent.
  EXPECT_EQ(standing->plateInfo.stackSize, 2);
  EXPECT_EQ(standing->parentTray.get(), tray);
  EXPECT_EQ(standing->traySlotIdx, 0);
  // The new stack starts out unplayed, or the rest of the plates could never be tapped.
  EXPECT_FALSE(standing->isClicked);
  ExpectColor(standing->darkColor, kRedDark);
  ASSERT_TRUE(standing->b_collider);
  EXPECT_TRUE(standing->b_collider->enabled());
  // Resized for the plates that remain: 2 times 0.15 is 0.3, with the centre at half of that.
  ExpectVec(standing->b_collider->size, {0.9f, 0.3f, 0.9f});
  ExpectVec(standing->b_collider->center, {0.0f, 0.15f, 0.0f});

  // The same entry of every list now names the stack still standing.
  ASSERT_EQ(tray->plates.size(), 2u);
  EXPECT_EQ(tray->plates[0].get(), before);
  // The entry has to change hands in both lists; one still naming the old stack would lead the
  // tray or the level to a stack already played.
  EXPECT_EQ(tray->plates[1].get(), standing);
  ASSERT_EQ(board.levelInfo->allPlates.size(), 2u);
  EXPECT_EQ(board.levelInfo->allPlates[1].get(), standing);

  // The flying plate is a played stack holding only what was sent.
  EXPECT_TRUE(stack->isClicked);
  // Switched off so that the flying stack cannot catch touches meant for the one left standing.
  EXPECT_FALSE(stack->b_collider->enabled());
  ASSERT_EQ(stack->singlePlates.size(), 2u);
  EXPECT_EQ(stack->singlePlates[1].get(), plates[1]);

  // A tap on the board finds the standing stack, and nothing moves it when the old object flies.
  const auto hit =
      engine::Physics::Raycast(world2 + glm::vec3(0.0f, 5.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 10.0f,
                               engine::LayerMask::GetMask({"PlateLayer"}));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject()->GetComponent<Plate>(), standing);
  // Moves the old root far away: a plate still parented to it would move too, and the next check
  // would fail.
  stack->transform()->SetPosition({9.0f, 9.0f, 9.0f});
  ExpectVec(plates[3]->transform()->position(), world3);

  // Gray and tap work on the new stack, over its own plates only.
  standing->EnableGrayLayer();
  ExpectPainted(standing, Plate::GrayOf(kRedLight), Plate::GrayOf(kRedDark));
  // The sent plate keeps its colour, since it no longer belongs to the stack being grayed.
  ExpectColor(BoardScene::SlotColor(plates[0], 0), kRedDark);
  // A gray stack without a gray-free twin refuses taps, so it has to be cleared before the tap
  // below.
  standing->DisableGrayLayer();
  standing->HitCallback();
  EXPECT_EQ(board.taps(), 1);
  stack->HitCallback();  // the played stack refuses
  EXPECT_EQ(board.taps(), 1);
}

TEST_F(PartWayTest, TwinLinkAndConnectorGoOverToTheStandingStack) {
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 3);
  Plate* partner = board.MakeStack(tray, 1, ColorType::Blue, 1);
  // The first stack named receives the connector, so here it belongs to the stack that is about to
  // be split.
  BoardScene::Link(stack, partner);
  engine::GameObject* connector = stack->twinConnector.get();
  ASSERT_NE(connector, nullptr);
  const glm::vec3 connectorWorld = connector->transform().position();
  // Only the bottom plate goes, which is enough to move the stack's own object and everything
  // still under it, the connector included.
  Send(stack->singlePlates[0].get(), {5.0f, 3.0f, 0.0f});

  Plate* standing = stack->DetachSentPlates();

  ASSERT_NE(standing, stack);
  EXPECT_TRUE(standing->isTwin);
  EXPECT_EQ(standing->twin.get(), partner);
  // The partner's link has to be turned round as well, or gray and twin taps would still reach the
  // flying stack.
  EXPECT_EQ(partner->twin.get(), standing);
  EXPECT_EQ(standing->twinConnector.get(), connector);
  // The connector has one holder at a time; if the old stack kept it, playing that stack's twin
  // check could remove it from under the new one.
  EXPECT_FALSE(stack->twinConnector);
  EXPECT_TRUE(connector->transform().IsChildOf(standing->transform()));
  ExpectVec(connector->transform().position(), connectorWorld);
  // Gray spreads across the new link both ways.
  partner->EnableGrayLayer();
  EXPECT_TRUE(standing->isGray);
  // The old stack has dropped out of the pair, so the partner's gray must not reach it.
  EXPECT_FALSE(stack->isGray);
}

TEST_F(PartWayTest, WholeStackSentLeavesThePlacesListsWithoutRevealingOrRemovingTheTray) {
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 2);
  Plate* hidden = board.MakeStack(tray, 1, ColorType::Blue, 1, true);
  // Only marked, not moved, so the upper plate is still a child of the stack when the split
  // begins.
  for (auto& plate : stack->singlePlates) plate->isSent = true;

  // Null means that no stack is left standing, so a caller must check the result before using it.
  EXPECT_EQ(stack->DetachSentPlates(), nullptr);

  EXPECT_TRUE(stack->isClicked);
  EXPECT_FALSE(stack->b_collider->enabled());
  ASSERT_EQ(tray->plates.size(), 1u);
  EXPECT_EQ(tray->plates[0].get(), hidden);
  // Unlike LeaveTray, this path uncovers no neighbours; it only takes the stack off the lists.
  EXPECT_TRUE(hidden->isMystery);
  // The upper plate goes to the tray's place, so it does not depend on the bottom plate's object
  // for its position.
  EXPECT_EQ(stack->stackPlates[0]->transform().parent(), tray->slots[0].get());
}

// ---- Lifetime ----------------------------------------------------------------------------------

TEST_F(PlateTest, DestroyingAStackStopsTheTweensOnItsPlates) {
  Plate* stack = board.MakeStack(tray, 0, ColorType::Red, 2);
  // Five seconds is far longer than the one frame stepped below, so both tweens are certain to be
  // running when the stack is destroyed.
  engine::Tweens::LocalMove(stack->transform(), {0, 1, 0}, 5.0f);
  // This one runs on a child object, so stopping only the tweens on the stack's root would leave
  // it counted.
  engine::Tweens::LocalMove(stack->singlePlates[1]->transform(), {0, 1, 0}, 5.0f);
  board.scene.Step(1.0 / 60.0);
  ASSERT_EQ(engine::Tweens::RunningCount(), 2);
  // Destroying the root takes the upper plate with it; a tween that outlived them would go on with
  // a target that is gone.
  engine::Destroy(stack->gameObject());
  board.scene.Step(1.0 / 60.0);
  EXPECT_EQ(engine::Tweens::RunningCount(), 0);
}

}  // namespace
}  // namespace game
