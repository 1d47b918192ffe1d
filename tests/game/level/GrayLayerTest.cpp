// Gray layers and the vanishing of emptied trays, on the real headless scene and its physics.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Target.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "tests/game/level/LevelTestSupport.h"

namespace level_tests {
namespace {

std::vector<engine::Ref<game::Tray>> TraysOf(GameFixture& f) {
  return f.levels().levelInfo->allTrays;
}

// The trays whose gray flag is set, by their index in `trays`.
std::set<int> GrayTrays(const std::vector<engine::Ref<game::Tray>>& trays) {
  std::set<int> gray;
  for (std::size_t i = 0; i < trays.size(); ++i) {
    if (trays[i] && trays[i]->isGray) gray.insert(static_cast<int>(i));
  }
  return gray;
}

// A bare tray from the template, not part of the level: only its collider matters.
void PlaceCover(GameFixture& f, glm::vec3 at) {
  engine::GameObject* cover =
      f.scene().Instantiate(f.game().content().prefabs.trayPrefab, f.levels().gameContents.get());
  cover->transform().SetLocalPosition(at);
}

// What a played stack does to its tray and the level, for every stack of `tray`: the tray is left
// empty and vanishes.
void EmptyTray(GameFixture& f, game::Tray* tray) {
  for (auto& plate : tray->plates) f.levels().RemovePlate(plate.get());
  tray->plates.clear();
  tray->isFull = false;
  f.levels().RemoveTray(tray);
}

TEST(GrayLayerTest, AtStartStacksUnderTheNextLayerUpTurnGrayATenthOfASecondAfterTheFirstFrame) {
  // Tray 0 lies under tray 2; trays 1 and 3 are free, but stack 4 of tray 1 is the twin of stack 3,
  // which is covered.
  std::vector<TrayAt> trays = {{0, 0, 0}, {6, 0, 0}, {0, 0.75f, 0}, {12, 0, 0}};
  auto stacks = Stacks(16);
  stacks[3].twin = stacks[4].twin = true;
  GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, trays, stacks, {"Red"})}));
  f.Start();
  auto all = TraysOf(f);
  f.Advance(0.05);
  EXPECT_TRUE(GrayTrays(all).empty())
      << "the check waits for the end of the first frame plus 0.1 s";
  f.Advance(0.1);
  EXPECT_EQ(GrayTrays(all), (std::set<int>{0, 1}));
  EXPECT_EQ(f.levels().levelInfo->allPlates[4]->twin.get(),
            f.levels().levelInfo->allPlates[3].get());
}

TEST(GrayLayerTest, VanishingTrayLeavesTheListAtOnceShrinksAwayAndRechecksTheFiveBeforeIt) {
  struct Case {
    int emptied;
    std::set<int> rechecked;  // by index in the original list
  };
  for (Case c : {Case{9, {4, 5, 6, 7, 8}}, Case{2, {0, 1}}, Case{6, {1, 2, 3, 4, 5}}}) {
    SCOPED_TRACE(c.emptied);
    // Ten trays in a row, none covering another; the emptied one lies in the second layer.
    auto trays = Row(10);
    trays[static_cast<std::size_t>(c.emptied)].y = 0.75f;
    GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, trays, Stacks(37), {"Red"})}));
    f.Start();
    f.Advance(0.5);
    auto all = TraysOf(f);
    ASSERT_TRUE(GrayTrays(all).empty());
    // From now on every other tray is covered; only a check can tell.
    for (int i = 0; i < 10; ++i) {
      if (i != c.emptied) PlaceCover(f, {3.0f * static_cast<float>(i), 0.75f, 0.0f});
    }
    game::Tray* tray = all[static_cast<std::size_t>(c.emptied)].get();
    EmptyTray(f, tray);
    EXPECT_EQ(f.levels().levelInfo->allTrays.size(), 9u);
    EXPECT_EQ(std::count(f.levels().levelInfo->allTrays.begin(),
                         f.levels().levelInfo->allTrays.end(), engine::Ref<game::Tray>(tray)),
              0);

    const glm::vec3 smokeAt = tray->transform()->position() + glm::vec3(0.0f, 0.3f, 0.0f);
    f.Advance(0.1);
    EXPECT_EQ(f.scene().Find("TrayDestroySmoke"), nullptr) << "the smoke waits 0.15 s";
    f.Advance(0.1);
    engine::GameObject* smoke = f.scene().Find("TrayDestroySmoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->transform().parent(), f.levels().gameContents.get());
    EXPECT_NEAR(glm::distance(smoke->transform().position(), smokeAt), 0.0f, 1e-5f);
    ASSERT_TRUE(all[static_cast<std::size_t>(c.emptied)]) << "still shrinking";
    EXPECT_LT(tray->transform()->localScale().x, 1.0f);
    f.game().refs().inputManager->fingerId = 4;
    f.Advance(0.1);
    EXPECT_FALSE(all[static_cast<std::size_t>(c.emptied)])
        << "destroyed when the shrink ends at 0.25 s";
    EXPECT_EQ(f.game().refs().inputManager->fingerId, -1)
        << "the touch selection is cleared at the end of that frame";
    EXPECT_TRUE(GrayTrays(all).empty()) << "the check waits 0.1 s more";
    f.Advance(0.1);
    EXPECT_EQ(GrayTrays(all), c.rechecked);
  }
}

TEST(GrayLayerTest, EmptiedBottomTrayStaysButStillOpensItsMysteryNeighbour) {
  // Trays 0..3 on the bottom layer; 4 is a mystery tray next to tray 3, 5 a mystery tray far off.
  std::vector<TrayAt> trays = {{0, 0, 0}, {3, 0, 0},        {6, 0, 0},
                               {9, 0, 0}, {11, 0, 0, true}, {30, 0, 0, true}};
  GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, trays, Stacks(16), {"Red"})}));
  f.Start();
  f.Advance(0.5);
  auto all = TraysOf(f);
  for (int i = 0; i < 3; ++i) PlaceCover(f, {3.0f * static_cast<float>(i), 0.75f, 0.0f});
  game::Tray* tray = all[3].get();
  EmptyTray(f, tray);
  EXPECT_FALSE(all[4]->isMystery) << "a neighbour opens";
  EXPECT_TRUE(all[5]->isMystery);
  f.Advance(1.0);
  ASSERT_TRUE(all[3]);
  EXPECT_EQ(f.levels().levelInfo->allTrays.size(), 6u);
  EXPECT_EQ(f.levels().levelInfo->allTrays[3].get(), tray);
  EXPECT_EQ(tray->transform()->localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(GrayTrays(all).empty()) << "no check runs for a tray that stays";
  EXPECT_EQ(f.scene().Find("TrayDestroySmoke"), nullptr) << "nor any smoke";
  EXPECT_EQ(all[4]->meshRenderer->sharedMaterial(), all[4]->originalMaterial)
      << "the neighbour has opened";
}

TEST(GrayLayerTest, EmptiedUpperTrayOpensMysteryTraysWithinTwoUnitsOnly) {
  std::vector<TrayAt> trays = {{0, 0.75f, 0}, {2, 0, 0, true}, {0, 0, 2, true}, {4.5f, 0, 0, true}};
  GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, trays, Stacks(4), {"Red"})}));
  f.Start();
  auto all = TraysOf(f);
  EmptyTray(f, all[0].get());
  EXPECT_FALSE(all[1]->isMystery);
  EXPECT_FALSE(all[2]->isMystery);
  EXPECT_TRUE(all[3]->isMystery);
}

TEST(GrayLayerTest, ABoardResetTakesTraysThatAreStillShrinking) {
  GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, Row(6), Stacks(21), {"Red"})}));
  f.Start();
  auto all = TraysOf(f);
  EmptyTray(f, all[5].get());
  f.Advance(0.1);
  // A skip completes every tween without its callback, so the shrink never destroys the tray.
  engine::Tweens::CompleteAll(false);
  f.levels().RemoveItems();
  f.Frame();
  for (auto& tray : all) EXPECT_FALSE(tray);
}

TEST(GrayLayerTest, RemovingAStackOrTrayNotInTheLevelChangesNothing) {
  GameFixture f(Files({GameFixture::LevelJson("1", 2, 2, Row(6), Stacks(8), {"Red"})}));
  f.Start();
  auto& info = *f.levels().levelInfo;
  game::Plate* first = info.allPlates[0].get();
  f.levels().RemovePlate(first);
  f.levels().RemovePlate(first);
  EXPECT_EQ(info.allPlates.size(), 7u);
  game::Tray* last = info.allTrays[5].get();
  EmptyTray(f, last);
  EmptyTray(f, last);  // already vanishing: out of the list
  EXPECT_EQ(info.allTrays.size(), 5u);
  f.Advance(1.0);
  EXPECT_EQ(info.allTrays.size(), 5u);
}

// A tall stack's plates leave for the target one after another, 0.028 s apart from the top down,
// and wait at their tray place until they go. A stack of 12 on a tray of an upper layer: its three
// lowest plates (the bottom one is the stack's own object) go only after the emptied tray's 0.25 s
// shrink has ended.
class TallStackOnVanishingTrayTest : public ::testing::Test {
 protected:
  static constexpr int kPlates = 12;
  void SetUp() override {
    f = std::make_unique<GameFixture>(Files(
        {GameFixture::LevelJson("1", kPlates, 1, {{0.0f, 0.75f, 0.0f}},
                                {{static_cast<int>(game::ColorType::Red)}}, {"Red", "Blue"})}));
    f->Start();
    f->Advance(0.5);  // the first target has arrived
    ASSERT_EQ(f->levels().levelInfo->allTrays.size(), 1u);
    tray = f->levels().levelInfo->allTrays[0];
    target = f->core().currentTarget;
    ASSERT_TRUE(f->stack(0));
    for (auto& plate : f->stack(0)->singlePlates) plates.push_back(plate);
    ASSERT_EQ(plates.size(), static_cast<std::size_t>(kPlates));
  }
  int Alive() const {
    return static_cast<int>(
        std::count_if(plates.begin(), plates.end(),
                      [](const engine::Ref<game::SinglePlate>& p) { return bool(p); }));
  }

  std::unique_ptr<GameFixture> f;
  engine::Ref<game::Tray> tray;
  engine::Ref<game::Target> target;
  std::vector<engine::Ref<game::SinglePlate>> plates;
};

TEST_F(TallStackOnVanishingTrayTest, PlatesStillWaitingWhenTheTrayIsGoneReachTheTarget) {
  f->Hit(0);
  f->Advance(0.27);
  ASSERT_FALSE(tray) << "the emptied tray has shrunk away";
  EXPECT_EQ(Alive(), kPlates);
  f->Advance(0.5);
  EXPECT_EQ(Alive(), kPlates);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->collectedPlates.size(), static_cast<std::size_t>(kPlates));
}

TEST_F(TallStackOnVanishingTrayTest, ABoardResetTakesPlatesThatWereStillWaiting) {
  f->Hit(0);
  f->Advance(0.27);
  ASSERT_FALSE(tray);
  f->core().ClearAllData();
  f->Advance(1.0);
  EXPECT_EQ(Alive(), 0);
}

}  // namespace
}  // namespace level_tests
