// Taps played through the whole game on the real headless scene: built from a level file, placed by
// the gameplay controller, flown by the presentation layer.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/scene/GameContent.h"
#include "platform/headless/HeadlessGame.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using testing_support::GameFixture;
using testing_support::GameSetup;
using Stack = GameFixture::StackSpec;

constexpr int kRed = static_cast<int>(ColorType::Red);
constexpr int kBlue = static_cast<int>(ColorType::Blue);

class PlateScenarioTest : public ::testing::Test {
 protected:
  // One tray at the origin holding `stacks`; targets of two plates each.
  void Build(const std::vector<Stack>& stacks, const std::vector<std::string>& targets) {
    GameSetup setup;
    setup.levels = {GameFixture::LevelJson("1", 1, 2, {{0.0f, 0.0f, 0.0f}}, stacks, targets)};
    f = std::make_unique<GameFixture>(setup);
    listener = engine::AudioSource::AddListener(
        [this](const engine::AudioSource&, const engine::AudioEvent& e) {
          if (e.kind == engine::AudioEvent::Kind::PlayOneShot && e.clip == "plate_tap") ++taps;
        });
    f->Start();
    f->Advance(0.5);  // the first gray check is done and the first target has arrived
  }
  void TearDown() override { engine::AudioSource::RemoveListener(listener); }

  bool Built() const { return f && f->stack(0) != nullptr; }
  Tray* tray() { return f->levels().levelInfo->allTrays.at(0).get(); }

  // Where the controller put `plate`: how many dock places and landed-on targets name it (a plate
  // destroyed with its served target is nowhere any more).
  int Assignments(const engine::Ref<SinglePlate>& plate) {
    if (!plate) return 0;
    int count = 0;
    for (auto& dock : f->core().docks) {
      for (auto& place : dock->singleDockSlots)
        count += place->singlePlate.get() == plate.get() ? 1 : 0;
    }
    for (auto& target : f->levels().levelInfo->allTargets) {
      if (!target) continue;
      for (auto& landed : target->collectedPlates) count += landed.get() == plate.get() ? 1 : 0;
    }
    return count;
  }

  std::unique_ptr<GameFixture> f;
  int listener = 0;
  int taps = 0;
};

#define REQUIRE_LEVEL_BUILD() ASSERT_TRUE(Built()) << "the level was not built"

TEST_F(PlateScenarioTest, TwinTapPlaysThePartnerRightAfterItWithTwoTapSounds) {
  Build({{kRed, 1, false, true}, {kRed, 1, false, true}}, {"Red"});
  REQUIRE_LEVEL_BUILD();
  Plate* holder = f->stack(0);
  Plate* tapped = f->stack(1);
  ASSERT_EQ(tapped->twin.get(), holder);
  engine::Ref<engine::GameObject> connector = holder->twinConnector;
  ASSERT_TRUE(connector);
  engine::Ref<Target> target = f->core().currentTarget;
  SinglePlate* first = tapped->singlePlates[0].get();
  SinglePlate* second = holder->singlePlates[0].get();

  f->Hit(1);

  EXPECT_EQ(taps, 2);
  EXPECT_TRUE(tapped->isClicked);
  EXPECT_TRUE(holder->isClicked);
  EXPECT_TRUE(tray()->plates.empty());
  EXPECT_TRUE(f->levels().levelInfo->allPlates.empty());
  f->Frame();
  EXPECT_FALSE(connector);
  f->Advance(0.36);
  ASSERT_TRUE(target);
  ASSERT_EQ(target->collectedPlates.size(), 2u);
  EXPECT_EQ(target->collectedPlates[0].get(), first);  // the tapped stack's plate went first
  EXPECT_EQ(target->collectedPlates[1].get(), second);
}

TEST_F(PlateScenarioTest, TwinWithAHiddenPartnerLeavesAloneAndThePartnerKeepsItsLink) {
  // Places 1 and 2 lie on one diagonal: playing the stack in place 1 reveals places 0 and 3 only.
  Build({{kBlue, 1}, {kRed, 1, false, true}, {kRed, 1, true, true}, {kBlue, 1}}, {"Red", "Blue"});
  REQUIRE_LEVEL_BUILD();
  Plate* tapped = f->stack(1);
  Plate* hidden = f->stack(2);

  f->Hit(1);

  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(tapped->isClicked);
  EXPECT_TRUE(hidden->isMystery);
  EXPECT_FALSE(hidden->isClicked);
  EXPECT_EQ(hidden->twin.get(), tapped);
  EXPECT_EQ(tray()->plates.size(), 3u);
}

// Three red plates, a red target with two free places, and no dock that takes red: the top plate
// stays on the board. A dock holds the colour of the target after next, so this is no loss.
TEST_F(PlateScenarioTest, PlateLeftByAPartWayPlacementStaysTappableAndIsPlacedOnce) {
  Build({{kRed, 3}, {kBlue, 1}}, {"Red", "Blue", "Green"});
  REQUIRE_LEVEL_BUILD();
  const int unlocked = f->levels().GetUnlockedDocksCount();
  for (int i = 0; i < unlocked; ++i) {
    f->core().docks[static_cast<std::size_t>(i)]->color =
        i == 0 ? ColorType::Green : ColorType::Purple;
  }
  Plate* stack = f->stack(0);
  engine::Ref<SinglePlate> plates[3];
  for (int i = 0; i < 3; ++i) plates[i] = stack->singlePlates[static_cast<std::size_t>(i)];

  f->Hit(0);

  EXPECT_FALSE(f->core().isGameOver);
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(plates[0]->isSent);
  EXPECT_TRUE(plates[1]->isSent);
  EXPECT_FALSE(plates[2]->isSent);
  // The plate left behind is a stack of its own in the same place and the same list entries.
  ASSERT_EQ(tray()->plates.size(), 2u);
  Plate* standing = tray()->plates[0].get();
  ASSERT_NE(standing, stack);
  EXPECT_EQ(standing->gameObject(), plates[2]->gameObject());
  EXPECT_EQ(f->levels().levelInfo->allPlates.at(0).get(), standing);
  EXPECT_EQ(standing->transform()->parent(), tray()->slots[0].get());
  const glm::vec3 where = plates[2]->transform()->position();
  engine::Ref<Plate> flown(stack);
  stack->HitCallback();  // the flown stack is a played one
  EXPECT_EQ(taps, 1);

  f->Advance(1.0);  // the two plates land and the target leaves; the third has not moved
  EXPECT_FALSE(flown) << "gone with its target";
  EXPECT_EQ(plates[2]->transform()->position(), where);
  EXPECT_EQ(Assignments(plates[2]), 0);

  for (int i = 1; i < unlocked; ++i)
    f->core().docks[static_cast<std::size_t>(i)]->color = ColorType::NoColor;
  standing->HitCallback();
  EXPECT_EQ(taps, 2);
  EXPECT_TRUE(plates[2]->isSent);
  EXPECT_TRUE(standing->isClicked);
  EXPECT_EQ(tray()->plates.size(), 1u);
  standing->HitCallback();
  EXPECT_EQ(taps, 2);
  f->Advance(1.0);
  for (const auto& plate : plates) EXPECT_LE(Assignments(plate), 1);
  EXPECT_EQ(Assignments(plates[2]), 1);
}

}  // namespace
// A stack of ten plates in a closed mystery tray rises above the lid, whose collider once was the
// only guard: a touch on its top played it, while the no-move rule and the solver count it out.
TEST_F(PlateScenarioTest, AClosedMysteryTraysStackRefusesTapsWhateverItsHeight) {
  GameSetup setup;
  setup.levels = {GameFixture::LevelJson(
      "1", 1, 1, {{0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f, true}},
      {{kBlue, 1}, {kBlue, 1}, {kBlue, 1}, {kBlue, 1}, {kRed, 10}}, {"Blue", "Red"})};
  f = std::make_unique<GameFixture>(setup);
  listener = engine::AudioSource::AddListener(
      [this](const engine::AudioSource&, const engine::AudioEvent& e) {
        if (e.kind == engine::AudioEvent::Kind::PlayOneShot && e.clip == "plate_tap") ++taps;
      });
  f->Start();
  f->Advance(0.5);
  REQUIRE_LEVEL_BUILD();
  Plate* tall = f->stack(4);
  ASSERT_TRUE(tall && tall->parentTray && tall->parentTray->isMystery);
  ASSERT_TRUE(tall->b_collider);
  // The top of the stack, well above the lid.
  const glm::vec3 center = tall->b_collider->center;
  const glm::vec3 top = tall->transform()->TransformPoint(
      center + glm::vec3(0.0f, tall->b_collider->size.y * 0.45f, 0.0f));
  ASSERT_GT(top.y, f->game().content().tuning.lidHeight + 0.3f);
  const glm::vec3 screen = f->game().refs().camera->WorldToScreenPoint(top);

  f->game().Touch(0, {screen.x, screen.y});
  f->Frame();
  f->game().Lift(0, {screen.x, screen.y});
  f->Frame();
  EXPECT_EQ(taps, 0) << "the touch on the top of the stack played it";
  f->Hit(4);  // a tap that reached the stack some other way
  f->Advance(1.0);

  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(tall->isClicked);
  EXPECT_FALSE(tall->IsPlayable());
  EXPECT_EQ(tall->parentTray->plates.size(), 1u);
  for (const auto& plate : tall->singlePlates) EXPECT_FALSE(plate->isSent);
}

}  // namespace game
