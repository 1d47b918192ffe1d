// The four plate flights: when each plate leaves, where and when it lands, what it reports, and
// the effects and whooshes that go with it.

#include <algorithm>
#include <initializer_list>
#include <map>

#include "engine/tween/Tween.h"
#include "tests/game/presentation/PresentationScene.h"

namespace presentation_test {
namespace {

using engine::AudioEvent;
using game::SinglePlate;

using PlateFlightTest = PresentationScene;

TEST_F(PlateFlightTest, ASinglePlateTakesAllItsStepsAtOnceAndLandsAfterItsFlight) {
  SinglePlate* plate = MakePlate({3.0f, 4.0f, 0.0f});
  // A tween still running on the plate is stopped, not completed, by the flight.
  auto leftover = engine::Tweens::LocalMove(plate->transform(), {50.0f, 50.0f, 50.0f}, 10.0);
  const glm::vec3 rest = RestOn(0);

  visual->MovePlateToSlot(plate, 0, 1, SlotOf(0), target);
  // The landing point was fixed when the flight was ordered.
  level->targetPosition1->SetPosition({-40.0f, 0.0f, 0.0f});
  // The call only orders the flight; the plate sets off on the next frame, so nothing has sounded
  // yet.
  EXPECT_EQ(Whooshes(), 0);

  scene.Step(kFrame);
  EXPECT_EQ(plate->transform()->parent(), SlotOf(0));
  EXPECT_FALSE(leftover.IsActive());
  // Completing the old tween would have thrown the plate out to 50, so a small x shows that it was
  // merely stopped.
  EXPECT_LT(plate->transform()->position().x, 10.0f);
  EXPECT_EQ(Whooshes(), 1);
  EXPECT_NEAR(audio->Sounds[0].Source->volume, 0.4f, 1e-6f);

  // The plate-fill burst belongs to this plate (serial 0 = 1 / 2), three quarters into its jump.
  float top = plate->transform()->position().y;
  // Until steps the scene and gives back the time that passed, so the later wait is added to this
  // one. The burst is due at 0.75 * 0.35 = 0.2625 s. The peak is tracked through both waits, so it
  // is caught wherever in the flight it falls.
  const double fillAt = Until([&] {
    top = std::max(top, plate->transform()->position().y);
    return !Named("PlateFill").empty();
  });
  EXPECT_NEAR(fillAt, 0.2625, 0.0025);
  GameObject* fill = Named("PlateFill").at(0);
  EXPECT_EQ(fill->transform().parent(), SlotOf(0));
  ExpectNear(fill->transform().position(), rest + glm::vec3(0.0f, 0.2f, 0.0f));
  EXPECT_TRUE(SameRotation(fill->transform().rotation(), glm::quat(1, 0, 0, 0)));
  auto* setter = fill->GetComponent<game::ParticleColorSetter>();
  EXPECT_EQ(setter->particleSystem1->startColor, palette.ColorIndex.at(game::ColorType::Red));
  EXPECT_EQ(setter->particleSystem2->startColor, palette.ColorIndex.at(game::ColorType::Red));
  EXPECT_EQ(Count(AudioEvent::Kind::Play, "place"), 1);

  const double landedAt = fillAt + Until([&] {
                            top = std::max(top, plate->transform()->position().y);
                            return !target->collectedPlates.empty();
                          });
  EXPECT_NEAR(landedAt, 0.35, 0.0025);
  EXPECT_NEAR(top - rest.y, 5.0f, 0.01f);
  ASSERT_EQ(target->collectedPlates.size(), 1u);
  EXPECT_EQ(target->collectedPlates[0].get(), plate);
  ExpectNear(plate->transform()->position(), rest);
  ExpectNear(plate->transform()->localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(SameRotation(plate->transform()->localRotation(), glm::quat(1, 0, 0, 0)));
  scene.Step(kFrame);  // the trail renderer's removal takes effect at the end of the frame
  EXPECT_FALSE(plate->trail);
  EXPECT_EQ(plate->gameObject()->GetComponent<engine::TrailRenderer>(), nullptr);
  EXPECT_EQ(Named("PlateFill").size(), 1u);
  EXPECT_EQ(Whooshes(), 1);
}

// Board stacks: the top plate leaves first, 0.028 s apart; the middle plate (the upper of the two
// middle ones) carries the burst, which starts 0.2625 s after its own stagger.
struct StackCase {
  int stackSize;
  // Seconds from the order to the burst: the stagger of the plate with serial stackSize / 2, plus
  // 0.2625. For five plates that is serial 2, with two plates leaving before it: 2 * 0.028 +
  // 0.2625 = 0.3185.
  double fillAt;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << "a stack of " << c.stackSize; }

class StackFlightTest : public PresentationScene,
                        public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackFlightTest, PlatesLeaveTopFirstAndTheMiddleOneBringsTheBurst) {
  const StackCase c = GetParam();
  std::vector<SinglePlate*> plates;
  for (int serial = 0; serial < c.stackSize; ++serial) {
    plates.push_back(MakePlate({0.0f, 4.0f + 0.1f * static_cast<float>(serial), 0.0f}));
  }
  // The controller walks the stack from the bottom.
  for (int serial = 0; serial < c.stackSize; ++serial) {
    // The calls go from bottom to top in one frame while the plates leave top first, so the order
    // of leaving has to come from serial and stackSize, not from the order of the calls.
    visual->MovePlateToSlot(plates[serial], serial, c.stackSize, SlotOf(serial), target);
  }

  std::map<SinglePlate*, double> landed;
  double fillAt = -1.0;
  Until([&] {
    // This looks at the whole list again and again, and emplace keeps the first time a plate was
    // seen and ignores the repeats. The negative fillAt does the same for the burst.
    for (auto& p : target->collectedPlates) landed.emplace(p.get(), scene.clock().time);
    if (fillAt < 0 && !Named("PlateFill").empty()) fillAt = scene.clock().time;
    return static_cast<int>(landed.size()) == c.stackSize;
  });
  const double start = kFrame;  // the call came right after the scene's first frame
  for (int serial = 0; serial < c.stackSize; ++serial) {
    // k is the number of plates that leave earlier. In a stack of five, serial 4 lands at 0.35 s
    // and serial 0 at 4 * 0.028 + 0.35 = 0.462 s.
    const int k = c.stackSize - 1 - serial;
    // Asserted first, because operator[] below would quietly add a missing plate with time 0.
    ASSERT_TRUE(landed.count(plates[serial])) << "serial " << serial;
    EXPECT_NEAR(landed[plates[serial]] - start, k * 0.028 + 0.35, 0.0025) << "serial " << serial;
    ExpectNear(plates[serial]->transform()->position(), RestOn(serial));
  }
  // Plates are collected as they land, so the target's list starts with the top plate.
  EXPECT_EQ(target->collectedPlates.front().get(), plates.back());
  EXPECT_NEAR(fillAt - start, c.fillAt, 0.0025);
  EXPECT_EQ(Named("PlateFill").size(), 1u);
  EXPECT_EQ(Whooshes(), c.stackSize);
}

INSTANTIATE_TEST_SUITE_P(Stacks, StackFlightTest,
                         ::testing::Values(StackCase{5, 0.3185},   // serial 2, k 2
                                           StackCase{4, 0.2905},   // serial 2, second from the top
                                           StackCase{2, 0.2625}),  // serial 1, the top plate
                         [](const ::testing::TestParamInfo<StackCase>& info) {
                           return "StackOf" + std::to_string(info.param.stackSize);
                         });

TEST_F(PlateFlightTest, DockPlatesFlyLowerAndLongerAndOnlyTheLastPlaceBringsTheBurst) {
  std::vector<SinglePlate*> plates = FillPlaces({2, 3, 4});
  for (std::size_t n = 0; n < plates.size(); ++n) {
    const int place = static_cast<int>(n) + 2;
    visual->MovePlateToSlotFromDock(plates[n], place, 5, SlotOf(static_cast<int>(n)), target,
                                    Place(place));
  }
  std::map<SinglePlate*, double> landed;
  std::map<int, double> placeCleared;
  double fillAt = -1.0;
  float top = 0.0f;
  Until([&] {
    // plates[2] comes from place 4 and leaves first. It lands at RestOn(2), which is why the peak
    // and the burst are measured from there.
    top = std::max(top, plates[2]->transform()->position().y);
    for (auto& p : target->collectedPlates) landed.emplace(p.get(), scene.clock().time);
    for (int i = 2; i <= 4; ++i) {
      // A place lets go of its plate while the plate is still in the air, so this is timed apart
      // from the landing.
      if (!Place(i)->plateVisibleOnDock) placeCleared.emplace(i, scene.clock().time);
    }
    if (fillAt < 0 && !Named("PlateFill").empty()) fillAt = scene.clock().time;
    return landed.size() == 3;
  });
  const double start = kFrame;
  for (int place = 2; place <= 4; ++place) {
    // The highest place leaves first. Place 2 waits for two others, so it is cleared at 2 * 0.032
    // + 0.08 = 0.144 s and its plate lands at 2 * 0.032 + 0.4 = 0.464 s. The burst comes three
    // quarters into place 4's flight: 0.75 * 0.4 = 0.3 s.
    const int k = 4 - place;
    EXPECT_NEAR(landed[plates[place - 2]] - start, k * 0.032 + 0.4, 0.0025) << "place " << place;
    EXPECT_NEAR(placeCleared[place] - start, k * 0.032 + 0.08, 0.0025) << "place " << place;
  }
  EXPECT_NEAR(top - RestOn(2).y, 3.0f, 0.01f);
  // The burst comes with the plate of place 4, at the landing point itself.
  EXPECT_NEAR(fillAt - start, 0.3, 0.0025);
  ASSERT_EQ(Named("PlateFill").size(), 1u);
  ExpectNear(Named("PlateFill")[0]->transform().position(), RestOn(2));
  EXPECT_EQ(Whooshes(), 3);
}

TEST_F(PlateFlightTest, NoBurstComesFromADockWhoseLastPlaceWasEmpty) {
  std::vector<SinglePlate*> plates = FillPlaces({1, 2, 3});
  for (std::size_t n = 0; n < plates.size(); ++n) {
    const int place = static_cast<int>(n) + 1;
    visual->MovePlateToSlotFromDock(plates[n], place, 5, SlotOf(static_cast<int>(n)), target,
                                    Place(place));
  }
  // Waiting for all three landings shows that the flights did take place, and the extra half
  // second leaves room for a late burst. Place 4, the last of five, would have brought it.
  EXPECT_GT(Until([&] { return target->collectedPlates.size() == 3; }), 0.0);
  Run(0.5);
  EXPECT_TRUE(Named("PlateFill").empty());
}

TEST_F(PlateFlightTest, AStackSentToADockStaggersLandsAndShowsItself) {
  std::vector<SinglePlate*> plates;
  for (int serial = 0; serial < 3; ++serial) {
    plates.push_back(MakePlate({4.0f, 4.0f + 0.1f * static_cast<float>(serial), 2.0f}));
  }
  dock->color = game::ColorType::Red;
  // The dock picks the places itself from the serial and the count: serial 0 ends on place 4,
  // serial 2 on place 2.
  for (int serial = 0; serial < 3; ++serial) dock->AddSinglePlateToDock(plates[serial], serial, 3);

  // Set up at once: each plate is under its place (the highest free one first) and flying; every
  // plate has whooshed already.
  for (int serial = 0; serial < 3; ++serial) {
    EXPECT_EQ(plates[serial]->transform()->parent(), Place(4 - serial)->transform());
    EXPECT_TRUE(plates[serial]->dockAnim.IsActive());
    EXPECT_TRUE(plates[serial]->toDockRotateAnim.IsActive());
  }
  EXPECT_EQ(Whooshes(), 3);

  std::map<int, double> shown;
  double smokeAt = -1.0;
  Until([&] {
    for (int i = 2; i <= 4; ++i) {
      if (Place(i)->plateVisibleOnDock) shown.emplace(i, scene.clock().time);
    }
    if (smokeAt < 0 && !Named("DockSmoke").empty()) smokeAt = scene.clock().time;
    return shown.size() == 3;
  });
  const double start = kFrame;
  for (int serial = 0; serial < 3; ++serial) {
    // The top plate has k = 0 and shows at 0.3 s; the bottom one waits 2 * 0.0225 = 0.045 s and
    // shows at 0.345 s. The smoke, at 0.225 s, is three quarters into the top plate's jump.
    const int k = 2 - serial;
    const int place = 4 - serial;
    EXPECT_NEAR(shown[place] - start, k * 0.0225 + 0.3, 0.0025) << "serial " << serial;
    EXPECT_EQ(Place(place)->plateVisibleOnDock.get(), plates[serial]);
    EXPECT_FALSE(plates[serial]->dockAnim.IsActive());
    ExpectNear(plates[serial]->transform()->position(), Place(place)->transform()->position());
    EXPECT_TRUE(SameRotation(plates[serial]->transform()->rotation(), glm::quat(1, 0, 0, 0)));
  }
  // The smoke comes with the top plate, the first to leave, above its place.
  EXPECT_NEAR(smokeAt - start, 0.225, 0.0025);
  ASSERT_EQ(Named("DockSmoke").size(), 1u);
  GameObject* smoke = Named("DockSmoke")[0];
  EXPECT_EQ(smoke->transform().parent(), Place(2)->transform());
  ExpectNear(smoke->transform().position(),
             Place(2)->transform()->position() + glm::vec3(0.0f, 0.2f, 0.0f));
  engine::Color tint = palette.ColorIndex.at(game::ColorType::Red);
  tint.w = 0.8f;
  EXPECT_EQ(smoke->GetComponent<engine::ParticleSystem>()->startColor, tint);
  EXPECT_EQ(Count(AudioEvent::Kind::PlayOneShot, "place"), 1);
  EXPECT_EQ(Whooshes(), 3);
}

TEST_F(PlateFlightTest, ANewStackWaitsForPlatesOfAnotherColourStillLeavingTheDock) {
  // Two places still visibly hold blue plates on their way out; the dock now takes red.
  FillPlaces({0, 1});
  dock->color = game::ColorType::Red;
  SinglePlate* plate = MakePlate({4.0f, 4.0f, 2.0f});
  // A single plate has no stagger of its own, so the wait comes from the plates still leaving:
  // 0.03 s for each of the two, then the 0.3 s jump, 0.36 s in all.
  visual->MovePlateToDock(plate, 0, 1, Place(4), dock, 4);
  const double shownAt = Until([&] { return static_cast<bool>(Place(4)->plateVisibleOnDock); });
  EXPECT_NEAR(shownAt, 2 * 0.03 + 0.3, 0.0025);
}

TEST_F(PlateFlightTest, ADockPlateCalledAwayEarlyNeverLandsInTheDock) {
  // Three docks: place 2 is the one that flashes the armed alert.
  level->currentLevelNumber = 1;
  // The armed alert serves as a detector: a landing on place 2 would show it and use up the
  // arming, which the checks at the end would notice.
  visual->ShowAlert();
  SinglePlate* plate = MakePlate({4.0f, 4.0f, 2.0f});
  visual->MovePlateToDock(plate, 0, 1, Place(2), dock, 2);
  scene.Step(kFrame);
  ASSERT_TRUE(plate->dockAnim.IsActive());

  // The plate is one frame into its dock jump of 0.3 s. It now flies as the plate of place 2 out
  // of five and lands at 2 * 0.032 + 0.4 = 0.464 s, so a dock landing that was still pending would
  // have come first.
  visual->MovePlateToSlotFromDock(plate, 2, 5, SlotOf(0), target, Place(2));
  scene.Step(kFrame);
  // The dock turn is finished at once; the doubled dock jump is stopped before it can land.
  EXPECT_TRUE(SameRotation(plate->transform()->rotation(), glm::quat(1, 0, 0, 0)));
  const double landedAt = Until([&] { return !target->collectedPlates.empty(); });
  EXPECT_NEAR(landedAt, 2 * 0.032 + 0.4, 0.003);
  Run(0.5);
  EXPECT_FALSE(Place(2)->plateVisibleOnDock);
  EXPECT_TRUE(visual->canShowAlert);
  EXPECT_FALSE(alert->gameObject()->activeSelf());
  ExpectNear(plate->transform()->position(), RestOn(0));
}

TEST_F(PlateFlightTest, AfterTheGameIsOverALandedDockPlateIsNotShownOnItsPlace) {
  core->isGameOver = true;
  SinglePlate* plate = MakePlate({4.0f, 4.0f, 2.0f});
  visual->MovePlateToDock(plate, 0, 1, Place(4), dock, 4);
  // Longer than the 0.3 s jump, so the plate has landed; only the entry on its place is held back
  // once the game is over.
  Run(0.5);
  ExpectNear(plate->transform()->position(), Place(4)->transform()->position());
  EXPECT_FALSE(plate->dockAnim.IsActive());
  EXPECT_FALSE(Place(4)->plateVisibleOnDock);
}

TEST_F(PlateFlightTest, PlatesMovingBetweenDocksShowAtOnceAndLeaveTheirOldPlaceShortlyAfter) {
  GameObject* laterDock = scene.CreateGameObject("Later dock");
  laterDock->transform().SetPosition(kDockAt + glm::vec3(0.0f, 0.0f, -2.0f));
  std::vector<game::SingleDockSlot*> old;
  std::vector<SinglePlate*> plates;
  for (int i : {0, 4}) {
    GameObject* o = scene.CreateGameObject("Old place", &laterDock->transform());
    o->transform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
    old.push_back(o->AddComponent<game::SingleDockSlot>());
    plates.push_back(MakePlate(o->transform().position(), game::ColorType::Blue, &o->transform()));
    old.back()->plateVisibleOnDock = plates.back();
  }
  // The new place takes the plate right away while the old one lets go only after 0.04 s, so for
  // that short time both refer to the same plate.
  visual->SortDockPlates(plates[0], 0, Place(0)->transform(), old[0]);
  visual->SortDockPlates(plates[1], 4, Place(4)->transform(), old[1]);
  EXPECT_EQ(Place(0)->plateVisibleOnDock.get(), plates[0]);
  EXPECT_EQ(Place(4)->plateVisibleOnDock.get(), plates[1]);
  EXPECT_EQ(plates[1]->transform()->parent(), Place(4)->transform());
  EXPECT_EQ(Whooshes(), 2);

  const double clearedAt =
      Until([&] { return !old[0]->plateVisibleOnDock && !old[1]->plateVisibleOnDock; });
  EXPECT_NEAR(clearedAt, 0.04, 0.0025);
  // Place 0 starts 0.19 s in, place 4 0.43 s in; each jump takes 0.2 s; only place 4 smokes.
  const glm::vec3 to0 = Place(0)->transform()->position();
  // The new place has held the plate since the call, so it cannot tell when the plate lands; the
  // distance to the place is watched instead.
  const double landed0 = clearedAt + Until([&] {
                           return glm::distance(plates[0]->transform()->position(), to0) < 1e-5f;
                         });
  EXPECT_NEAR(landed0, 0.39, 0.0025);
  // The smoke comes three quarters into the 0.2 s jump of place 4: 0.43 + 0.15 = 0.58 s.
  const double smokeAt = landed0 + Until([&] { return !Named("DockSmoke").empty(); });
  EXPECT_NEAR(smokeAt, 0.58, 0.0025);
  EXPECT_EQ(Named("DockSmoke")[0]->transform().parent(), Place(4)->transform());
  // That jump ends at 0.43 + 0.2 = 0.63 s, so this run takes the plate past its landing and leaves
  // time for a second smoke to show up.
  Run(0.2);
  ExpectNear(plates[1]->transform()->position(), Place(4)->transform()->position());
  EXPECT_EQ(Named("DockSmoke").size(), 1u);
}

}  // namespace
}  // namespace presentation_test
