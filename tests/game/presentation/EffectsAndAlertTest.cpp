// The delayed landing effects, the dock alert, bringing targets into view and the visual reset.

#include <ostream>
#include <string>

#include "engine/tween/Tween.h"
#include "game/board/Plate.h"
#include "tests/game/presentation/PresentationScene.h"

namespace presentation_test {
namespace {

using engine::AudioEvent;
using game::ColorType;
using game::VFX;

// One kind of effect with its expected look and sound. The name finds the spawned object and also
// names the test; soundKind matters only when clip is set. turnedToNoRotation expects no world
// rotation at all, otherwise the parent's turn combined with the template's.
struct EffectCase {
  VFX vfx;
  const char* name;
  bool turnedToNoRotation;
  AudioEvent::Kind soundKind;
  const char* clip;  // nullptr: silent
};

// Lets GoogleTest print a failing parameter by name instead of as raw bytes.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class EffectTest : public PresentationScene, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTest, AppearsAfterItsDelayUnderItsParentAtThePosition) {
  const EffectCase c = GetParam();
  GameObject* parent = scene.CreateGameObject("Parent");
  // The parent is moved and turned so that world values can be told apart from ones relative to
  // it: the effect has to end up at a world position.
  parent->transform().SetPosition({1.0f, 2.0f, 3.0f});
  parent->transform().SetRotation(engine::EulerToQuat({0.0f, 45.0f, 0.0f}));
  const glm::vec3 at{-2.0f, 1.0f, 0.5f};

  visual->ShowVFX(at, &parent->transform(), 0.5f, c.vfx, ColorType::Blue);
  // The two runs bracket the 0.5 s delay: nothing at 0.49, the effect at 0.51.
  Run(0.49);
  EXPECT_TRUE(Named(c.name).empty());
  Run(0.02);
  ASSERT_EQ(Named(c.name).size(), 1u);
  Transform& effect = Named(c.name)[0]->transform();
  EXPECT_EQ(effect.parent(), &parent->transform());
  ExpectNear(effect.position(), at);
  const glm::quat placed = parent->transform().rotation() * kTemplateTurn;
  EXPECT_TRUE(
      SameRotation(effect.rotation(), c.turnedToNoRotation ? glm::quat(1, 0, 0, 0) : placed));
  // Counting every recorded sound, and not just the expected clip, is what shows that a silent
  // effect stays silent.
  const int sounds = static_cast<int>(heard.size());
  if (c.clip) {
    EXPECT_EQ(Count(c.soundKind, c.clip), 1);
    EXPECT_EQ(sounds, 1);
  } else {
    EXPECT_EQ(sounds, 0);
  }

  // Tints: the plate burst takes the palette colour as it is, the dock puff with alpha 0.8.
  const engine::Color blue = palette.ColorIndex.at(ColorType::Blue);
  if (c.vfx == VFX::PlateFill) {
    auto* setter = effect.gameObject()->GetComponent<game::ParticleColorSetter>();
    EXPECT_EQ(setter->particleSystem1->startColor, blue);
    EXPECT_EQ(setter->particleSystem2->startColor, blue);
  } else if (c.vfx == VFX::DockSmoke) {
    EXPECT_EQ(effect.gameObject()->GetComponent<engine::ParticleSystem>()->startColor,
              engine::Color(blue.x, blue.y, blue.z, 0.8f));
  }
}

TEST_P(EffectTest, NothingAppearsUnderAParentThatWentWhileItWaited) {
  const EffectCase c = GetParam();
  GameObject* parent = scene.CreateGameObject("Parent");
  visual->ShowVFX({0.0f, 0.0f, 0.0f}, &parent->transform(), 0.2f, c.vfx, ColorType::Red);
  // The parent goes before the 0.2 s delay is over, so the effect has nothing to appear under when
  // its time comes.
  engine::Destroy(parent);
  Run(0.5);
  EXPECT_TRUE(Named(c.name).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectTest,
    ::testing::Values(
        EffectCase{VFX::TargetFill, "TargetFill", false, AudioEvent::Kind::PlayOneShot, "fill2"},
        EffectCase{VFX::PlateFill, "PlateFill", true, AudioEvent::Kind::Play, "place"},
        EffectCase{VFX::TrayDestroySmoke, "TrayDestroySmoke", true, AudioEvent::Kind::Play,
                   nullptr},
        EffectCase{VFX::DockSmoke, "DockSmoke", false, AudioEvent::Kind::PlayOneShot, "place"}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

using DockAlertTest = PresentationScene;

// Looks only at the active flag; a shown alert can still be fully transparent, as it is at the
// first moment of its flash.
bool Shown(const engine::SpriteRenderer* sprite) { return sprite->gameObject()->activeSelf(); }

TEST_F(DockAlertTest, AnArmedAlertFlashesOnceForTwoSeconds) {
  level->currentLevelNumber = 1;  // three docks: place 2 qualifies
  // Not armed: a qualifying landing changes nothing.
  visual->ShowAlertObject(2);
  EXPECT_FALSE(Shown(alert));
  EXPECT_FLOAT_EQ(alert->color.w, 1.0f);

  // Showing takes both the arming and the right place, and it uses the arming up. The alert then
  // fades in from transparent: partly opaque at 0.1 s, full by 0.1 + 0.15 = 0.25 s.
  visual->ShowAlert();
  visual->ShowAlertObject(2);
  EXPECT_TRUE(Shown(alert));
  EXPECT_FALSE(visual->canShowAlert);
  EXPECT_FLOAT_EQ(alert->color.w, 0.0f);
  Run(0.1);
  EXPECT_GT(alert->color.w, 0.0f);
  EXPECT_LT(alert->color.w, 1.0f);
  Run(0.15);
  EXPECT_FLOAT_EQ(alert->color.w, 1.0f);

  // Another qualifying landing before it is armed again shows nothing new; any other place makes
  // it transparent at once, still shown.
  visual->ShowAlertObject(2);
  EXPECT_FLOAT_EQ(alert->color.w, 1.0f);
  visual->ShowAlertObject(1);
  EXPECT_TRUE(Shown(alert));
  EXPECT_FLOAT_EQ(alert->color.w, 0.0f);
  EXPECT_FLOAT_EQ(alert->color.x, 1.0f);

  // The two seconds run from the first showing, and the landings in between do not restart them:
  // at 0.25 + 1.74 = 1.99 s the alert is still shown, at 2.01 s it is hidden.
  Run(1.74);
  EXPECT_TRUE(Shown(alert));
  Run(0.02);
  EXPECT_FALSE(Shown(alert));

  visual->ShowAlertObject(2);
  EXPECT_FALSE(Shown(alert));
  visual->ShowAlert();
  visual->ShowAlertObject(2);
  EXPECT_TRUE(Shown(alert));
}

TEST_F(DockAlertTest, TheControllerHidesTheAlertWithoutDisarmingIt) {
  level->currentLevelNumber = 1;
  visual->ShowAlert();
  visual->HideAlert();
  EXPECT_FALSE(Shown(alert));
  EXPECT_TRUE(visual->canShowAlert);
  visual->ShowAlertObject(2);
  EXPECT_TRUE(Shown(alert));
  visual->HideAlert();
  EXPECT_FALSE(Shown(alert));
}

TEST_F(DockAlertTest, TheQualifyingPlaceIsTheLastUnlockedDocksIndex) {
  struct Case {
    int level;
    int qualifying;
  };
  for (Case c : {Case{1, 2}, Case{4, 3}, Case{8, 3}, Case{9, 4}}) {
    level->currentLevelNumber = c.level;
    // The round before has shown the alert and so disarmed it, hence the hide and the new arming.
    // The neighbouring places come first: they must neither show the alert nor use up the arming
    // that the right place needs.
    visual->HideAlert();
    visual->ShowAlert();
    visual->ShowAlertObject(c.qualifying - 1);
    visual->ShowAlertObject(c.qualifying + 1);
    EXPECT_FALSE(Shown(alert)) << "level " << c.level;
    visual->ShowAlertObject(c.qualifying);
    EXPECT_TRUE(Shown(alert)) << "level " << c.level;
  }
}

using TargetViewTest = PresentationScene;

TEST_F(TargetViewTest, ALeavingTargetBringsUpToThreeTargetsIntoView) {
  for (int count : {2, 5}) {
    std::vector<game::Target*> targets;
    // Only the list is emptied; the earlier targets stay in the scene. The first round's burst is
    // therefore still to come when the second round starts, which makes two bursts at the end.
    level->levelInfo->allTargets.clear();
    for (int i = 0; i < count; ++i) {
      targets.push_back(MakeTarget({0.0f, 4.0f, 6.0f + 2.0f * static_cast<float>(i)}));
      targets.back()->gameObject()->SetActive(false);
      level->levelInfo->allTargets.emplace_back(targets.back());
    }
    // Only the first target starts in view. With five, indexes 1 and 2 join it while 3 and 4 stay
    // hidden; with two, the search has to stop at the end of the list.
    targets[0]->gameObject()->SetActive(true);
    visual->RemoveTarget(targets[0]);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(targets[i]->gameObject()->activeSelf(), i < 3) << count << " targets, index " << i;
    }
  }
  // Each leaving target has been sent away: its burst follows 0.3 s later.
  Run(0.31);
  EXPECT_EQ(Named("TargetFill").size(), 2u);
}

using VisualResetTest = PresentationScene;

TEST_F(VisualResetTest, DestroysTheLevelsVisibleObjectsAndPendingFlightsDoNothing) {
  // Two plates already on the current target, one of them still settling.
  std::vector<game::SinglePlate*> collected = {MakePlate(RestOn(0)), MakePlate(RestOn(1))};
  for (auto* p : collected) target->collectedPlates.emplace_back(p);
  bool settled = false;
  // Would complete within the one-second run at the end if the reset did not stop it.
  engine::Tweens::Scale(collected[0]->transform(), glm::vec3(2.0f), 1.0).OnComplete([&] {
    settled = true;
  });

  std::vector<engine::Ref<game::Plate>> stacks;
  for (int i = 0; i < 2; ++i)
    stacks.emplace_back(scene.CreateGameObject("Stack")->AddComponent<game::Plate>());
  game::Target* next = MakeTarget({0.0f, 4.0f, 10.0f});
  std::vector<engine::Ref<game::Target>> targets = {target, next};
  // Two dock plates called onto the target: the one of place 4 has set off (its burst still to
  // come), the one of place 3 waits for its stagger.
  std::vector<game::SinglePlate*> docked = FillPlaces({3, 4});
  // The stagger counts down from the last of five places: place 4 leaves at once, place 3 waits
  // 0.032 s. One frame later only one whoosh has sounded.
  visual->MovePlateToSlotFromDock(docked[0], 3, 5, SlotOf(2), target, Place(3));
  visual->MovePlateToSlotFromDock(docked[1], 4, 5, SlotOf(3), target, Place(4));
  std::vector<engine::Ref<game::SinglePlate>> inDocks(docked.begin(), docked.end());

  scene.Step(kFrame);
  ASSERT_EQ(Whooshes(), 1);
  visual->VisualReset(target, stacks, targets, inDocks);
  EXPECT_TRUE(collected[0]->gameObject()->isDestroying());
  Run(1.0);

  EXPECT_FALSE(settled);
  for (auto& s : stacks) EXPECT_FALSE(s);
  for (auto& t : targets) EXPECT_FALSE(t);
  for (auto& p : inDocks) EXPECT_FALSE(p);
  EXPECT_TRUE(Named("SinglePlate").empty());
  // The place 4 plate's burst was due 0.3 s into its flight, and the place 3 plate would have
  // whooshed on leaving; the reset has to cancel both.
  EXPECT_TRUE(Named("PlateFill").empty());
  EXPECT_EQ(Whooshes(), 1);
}

}  // namespace
}  // namespace presentation_test
