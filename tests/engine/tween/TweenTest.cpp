/*
 * Steps a scene frame by frame and checks how single tweens move, finish, stop and report their
 * state. Most tests create targets through the fixture, start tweens, advance with Frames and
 * compare transforms, callback counts or the events list. Expected frames follow from 1/60 s
 * steps, so a one-second tween ends in frame 60. Other tests cover bulk and per-target completion,
 * destroyed targets, calls made from inside callbacks, and handles that outlive their tween or
 * scene. The last test runs without the fixture, since it needs a state with no current scene.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using tweentest::AngleBetween;
using tweentest::kFrame;

namespace {

class TweenTest : public tweentest::TweenScene {};

// Creates a tween from its own Update once, to see when it takes its first step.
class TweenOnFirstUpdate : public Component {
 public:
  // Public so that the test can ask whether the tween is still active after Update has created it.
  TweenHandle tween;
  glm::vec3 positionAfterCreatingFrame{-1.0f};

 protected:
  void Update() override {
    // A handle that was never assigned has id 0, which serves here as the "not created yet" flag.
    // Without the check each Update would start another tween.
    if (tween.id() == 0) {
      tween = Tweens::LocalMove(transform(), {1, 0, 0}, 2 * kFrame).SetEase(Ease::Linear);
    }
  }
  bool wantsUpdate() const override { return true; }
};

}  // namespace

TEST_F(TweenTest, CompletesInTheFirstFrameThatReachesDelayPlusDuration) {
  struct Case {
    double delay;
    double duration;
    int frames;  // frame in which the callback must run
  };
  // Delay and duration add up: 0.35 alone and 0.1 + 0.25 both take 21 frames, and rounding in the
  // summed steps must not push the end to frame 22. A zero duration still needs one frame, as
  // completion happens in a step and not at creation.
  const Case cases[] = {
      {0.0, 0.35, 21}, {0.1, 0.25, 21}, {0.5, 0.0, 30}, {0.0, kFrame, 1}, {0.0, 0.0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.delay << " duration " << c.duration);
    Transform* t = NewTransform("mover");
    int calls = 0;
    Tweens::LocalMove(t, {3, 4, 5}, c.duration).SetDelay(c.delay).OnComplete([&] { ++calls; });
    Frames(c.frames - 1);
    EXPECT_EQ(calls, 0);
    if (c.duration > kFrame) {
      EXPECT_NE(t->localPosition(), glm::vec3(3, 4, 5));
    }
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t->localPosition(), glm::vec3(3, 4, 5));
    // Extra frames after the end show that the callback does not fire again and that the finished
    // tween is no longer counted as running.
    Frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tweens::RunningCount(), 0u);
  }
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEndsAndLeftoverTimeIsApplied) {
  Transform* t = NewTransform("mover", {0, 0, 0});
  Tweens::LocalMove(t, {10, 0, 0}, 0.2).SetDelay(0.1).SetEase(Ease::Linear);
  scene.Step(0.05);
  EXPECT_EQ(t->localPosition(), glm::vec3(0, 0, 0));  // waiting: nothing touched
  t->SetLocalPosition({2, 0, 0});                     // moved by someone else during the delay
  scene.Step(0.1);                                    // delay ends at 0.1; 0.05 left = a quarter
  // This comes to 4. Taking the start value at creation would give 2.5, and dropping the leftover
  // 0.05 s would leave x at 2.
  EXPECT_NEAR(t->localPosition().x, 2.0f + 0.25f * 8.0f, 1e-5f);
}

TEST_F(TweenTest, TweenCreatedDuringAFrameTakesItsFirstStepInTheNextFrame) {
  GameObject* object = scene.CreateGameObject("self-mover");
  auto* probe = object->AddComponent<TweenOnFirstUpdate>();
  Frames(
      1);  // Start, then Update creates the tween; the Tweens phase of this frame must not move it
  EXPECT_TRUE(probe->tween.IsActive());
  EXPECT_EQ(object->transform().localPosition().x, 0.0f);
  Frames(1);
  // The tween lasts two frames, so its first step lands exactly half way. A step already taken in
  // the creating frame would have put it at 1 by now.
  EXPECT_NEAR(object->transform().localPosition().x, 0.5f, 1e-5f);
  Frames(1);
  EXPECT_EQ(object->transform().localPosition().x, 1.0f);
  EXPECT_FALSE(probe->tween.IsActive());
}

TEST_F(TweenTest, SpeedChangeMidRunKeepsProgressAndScalesTheRest) {
  Transform* t = NewTransform("mover");
  bool done = false;
  TweenHandle h =
      Tweens::LocalMove(t, {10, 0, 0}, 1.0).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  Frames(30);
  EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);
  // The new speed counts only for time still to come. Applied to the 30 frames already played, it
  // would turn them into a full second and end the tween at once.
  h.SetSpeed(2.0);
  Frames(14);
  // 14 frames at double speed count as 28, so x is about 9.67, one frame short of the end.
  EXPECT_NEAR(t->localPosition().x, 5.0f + 10.0f * 28.0f / 60.0f, 1e-4f);
  EXPECT_FALSE(done);
  Frames(1);  // 30 frames at 1x and 15 at 2x make one second of the tween's time
  EXPECT_TRUE(done);
  EXPECT_EQ(t->localPosition().x, 10.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  Transform* scaled = NewTransform("scaled");
  Transform* unscaled = NewTransform("unscaled");
  Time::SetTimeScale(0.0);
  Tweens::LocalMove(scaled, {1, 0, 0}, 0.5);
  bool unscaledDone = false;
  // SetUpdate(true) puts the delay on unscaled time as well: 0.25 + 0.5 = 0.75 s, which is 45
  // frames.
  Tweens::LocalMove(unscaled, {1, 0, 0}, 0.5).SetDelay(0.25).SetUpdate(true).OnComplete([&] {
    unscaledDone = true;
  });
  Frames(45);
  EXPECT_TRUE(unscaledDone);
  EXPECT_EQ(unscaled->localPosition().x, 1.0f);
  EXPECT_EQ(scaled->localPosition().x, 0.0f);
  // A tween held up by a time scale of 0 is not finished; it stays active and keeps its target
  // marked as tweening.
  EXPECT_TRUE(Tweens::IsTweening(scaled));
}

TEST_F(TweenTest, TweenOnADestroyedObjectNeverCallsBack) {
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b");
  auto* sprite = b->AddComponent<SpriteRenderer>();
  GameObject* c = scene.CreateGameObject("c");
  int calls = 0;
  auto count = [&] { ++calls; };
  TweenHandle running = Tweens::Move(&a->transform(), {1, 1, 1}, 0.5).OnComplete(count);
  Tweens::Scale(&a->transform(), {2, 2, 2}, 0.1).SetDelay(1.0).OnComplete(count);  // still waiting
  TweenHandle fade = Tweens::Fade(sprite, 0.0f, 0.5).OnComplete(count);
  // The sequence has no nested tween, so SetTarget is its only tie to the object, and destroying
  // the object must end it too.
  SequenceHandle flight = Tweens::Sequence().SetTarget(&c->transform()).InsertCallback(0.3, count);
  flight.OnComplete(count);
  Frames(10);
  Destroy(a);
  Destroy(sprite);  // the component alone; its object stays
  Destroy(c);
  Frames(1);
  EXPECT_FALSE(running.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(flight.IsActive());
  // Completing with callbacks would fire the counter for any tween that had survived its target.
  // The object b still exists, so it can be passed here although its sprite is gone.
  Tweens::CompleteAll(true);
  Tweens::CompleteTarget(b);
  Frames(120);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::RunningCount(), 0u);
}

TEST_F(TweenTest, CompleteAllWithoutCallbacksPutsEverythingAtItsEnd) {
  Transform* parent = NewTransform("parent", {0, 10, 0});
  // The scaled and shifted parent makes the world move convert its target to local space, which is
  // why its result is compared below with a tolerance and not exactly.
  parent->SetLocalScale({2, 2, 2});
  Transform* local = NewTransform("local");
  Transform* world = NewTransform("world");
  world->SetParent(parent, false);
  Transform* jumper = NewTransform("jumper", {1, 0, 0});
  Transform* spinner = NewTransform("spinner");
  Transform* nested = NewTransform("nested");
  auto* sprite = scene.CreateGameObject("alert")->AddComponent<SpriteRenderer>();
  int calls = 0;
  auto count = [&] { ++calls; };
  Tweens::LocalMove(local, {1, 2, 3}, 1.0).OnComplete(count);
  Tweens::Move(world, {5, 5, 5}, 1.0).SetDelay(3.0).OnComplete(count);  // not started yet
  Tweens::Jump(jumper, {4, 0, 4}, 2.0f, 1.0).OnComplete(count);
  Tweens::LocalRotateEuler(spinner, {0, 90, 0}, 1.0).OnComplete(count);
  Tweens::Scale(local, {3, 3, 3}, 1.0).OnComplete(count);
  Tweens::MoveX(spinner, 7.0f, 1.0).OnComplete(count);
  Tweens::Fade(sprite, 0.25f, 1.0).OnComplete(count);
  Tweens::Sequence()
      .InsertCallback(0.0, count)
      .Insert(0.5, Tweens::LocalMove(nested, {9, 9, 9}, 1.0).OnComplete(count))
      .InsertCallback(2.0, count)
      .OnComplete(count);
  Frames(12);
  // After 12 frames, 0.2 s, only the callback at 0 has run. The nested move at 0.5 has not begun,
  // so completing must also handle steps that never started.
  ASSERT_EQ(calls, 1);  // the sequence's first step
  calls = 0;

  // Called without an argument, CompleteAll sets the end values but runs no callbacks, neither
  // those of the tweens nor the sequence's steps.
  Tweens::CompleteAll();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::RunningCount(), 0u);
  EXPECT_EQ(local->localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(local->localScale(), glm::vec3(3, 3, 3));
  EXPECT_NEAR(glm::length(world->position() - glm::vec3(5, 5, 5)), 0.0f, 1e-5f);
  EXPECT_EQ(jumper->position(), glm::vec3(4, 0, 4));
  EXPECT_LT(AngleBetween(spinner->localRotation(), EulerToQuat({0, 90, 0})), 1e-3f);
  EXPECT_EQ(spinner->position().x, 7.0f);
  EXPECT_EQ(sprite->alpha(), 0.25f);
  EXPECT_EQ(nested->localPosition(), glm::vec3(9, 9, 9));
  // 200 more frames go past the sequence's last step at 2.0 and the 3 s delay of the world move,
  // so a tween left behind would show up as a callback or a changed position.
  Frames(200);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(local->localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TweenTest, CompleteAllWithCallbacksRunsEachCallbackOnce) {
  Transform* t = NewTransform("t");
  Tweens::LocalMove(t, {1, 0, 0}, 1.0).OnComplete(Record("move"));
  Tweens::Sequence()
      .InsertCallback(0.5, Record("half"))
      .Insert(0.0, Tweens::Scale(t, {2, 2, 2}, 2.0).OnComplete(Record("scale")))
      .InsertCallback(1.0, Record("end"))
      .OnComplete(Record("sequence"));
  Frames(3);
  Tweens::CompleteAll(true);
  Frames(120);
  // Tweens complete in creation order, and inside the sequence the steps go by start time. The
  // scale therefore precedes "half" and "end", although in normal play it would end last, at 2.0.
  EXPECT_EQ(events, (std::vector<std::string>{"move", "scale", "half", "end", "sequence"}));
  EXPECT_EQ(t->localScale(), glm::vec3(2, 2, 2));
}

TEST_F(TweenTest, JumpDrawsOneArcAndLandsExactly) {
  struct Case {
    Ease ease;
    float s;  // eased progress at the midpoint of the time
  };
  const Case cases[] = {{Ease::Linear, 0.5f}, {Ease::OutCubic, 0.875f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    Transform* parent = NewTransform("parent", {0, 0, 10});
    parent->SetLocalScale({0.5f, 0.5f, 0.5f});
    Transform* t = NewTransform("jumper");
    t->SetParent(parent, false);
    t->SetLocalPosition({2, 2, 0});  // world (1, 1, 10)
    const glm::vec3 start(1, 1, 10);
    const glm::vec3 end(5, 3, 6);
    const float power = 2.0f;
    Tweens::Jump(t, end, power, 1.0).SetEase(c.ease);
    for (int frame = 1; frame <= 60; ++frame) {
      Frames(1);
      const float time = frame / 60.0f;
      const float s = EaseValue(c.ease, time);
      const glm::vec3 p = t->position();
      if (frame < 60) {
        // Horizontal: the same share of the way on x and z, linear in s.
        EXPECT_NEAR(p.x, start.x + (end.x - start.x) * s, 1e-4f);
        EXPECT_NEAR(p.z, start.z + (end.z - start.z) * s, 1e-4f);
        // The arc adds 4 * power * s * (1 - s) to the straight line, which is 0 at both ends and
        // equals power at s = 0.5. With OutCubic at frame 30, s is 0.875: 1 + 1.75 + 0.875 =
        // 3.625. Easing changes the timing along the arc but not its shape.
        EXPECT_NEAR(p.y, start.y + (end.y - start.y) * s + 4 * power * s * (1 - s), 1e-4f);
      }
      if (frame == 30) {
        EXPECT_NEAR(s, c.s, 1e-5f);
        if (c.ease == Ease::Linear) {
          EXPECT_NEAR(p.y, 2.0f + power, 1e-4f);  // apex: h above the chord
        }
      }
    }
    // The landing must match exactly, even though the world target passes through a moved and
    // scaled parent.
    EXPECT_EQ(t->position(), end);
  }
}

TEST_F(TweenTest, RotationsTurnTheShortestWay) {
  struct Case {
    const char* name;
    glm::quat from;
    glm::quat to;
    glm::quat midway;
  };
  const glm::quat identity(1, 0, 0, 0);
  const Case cases[] = {
      // 170° to 190° yaw: through 180°, not back through 0°.
      {"across 180", EulerToQuat({0, 170, 0}), EulerToQuat({0, -170, 0}), EulerToQuat({0, 180, 0})},
      // The same orientation written with the opposite sign: no turn at all.
      {"negated target", identity, glm::quat(-1, 0, 0, 0), identity},
      {"quarter", identity, EulerToQuat({90, 0, 0}), EulerToQuat({45, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* local = NewTransform("local");
    local->SetLocalRotation(c.from);
    Transform* parent = NewTransform("parent");
    // The tilted parent makes a world rotation differ from the local one, so Rotate has to convert
    // between the two; a tween that wrote the world value as local would fail.
    parent->SetLocalRotation(EulerToQuat({0, 0, 30}));
    Transform* world = NewTransform("world");
    world->SetParent(parent, false);
    world->SetRotation(c.from);
    Tweens::LocalRotate(local, c.to, 1.0).SetEase(Ease::Linear);
    Tweens::Rotate(world, c.to, 1.0).SetEase(Ease::Linear);
    Frames(30);
    // A quaternion and its negative are the same orientation. Blending them without first aligning
    // the signs would pass through zero half way, which is no rotation at all.
    EXPECT_LT(AngleBetween(local->localRotation(), c.midway), 0.05f);
    EXPECT_LT(AngleBetween(world->rotation(), c.midway), 0.05f);
    Frames(30);
    EXPECT_LT(AngleBetween(local->localRotation(), c.to), 1e-3f);
    EXPECT_LT(AngleBetween(world->rotation(), c.to), 0.05f);
  }
}

TEST_F(TweenTest, MoveXLeavesYAndZToOthers) {
  Transform* t = NewTransform("t", {0, 0, 0});
  Tweens::MoveX(t, 6.0f, 0.5).SetEase(Ease::Linear);
  Tweens::LocalMove(NewTransform("unrelated"), {1, 1, 1}, 0.5);
  for (int frame = 1; frame <= 30; ++frame) {
    // Keeps the tween's x and writes new y and z before each step. A tween that stored all three
    // coordinates at its start would overwrite them, and the checks below would fail.
    t->SetPosition({t->position().x, frame * 0.1f, -frame * 0.1f});
    Frames(1);
    EXPECT_NEAR(t->position().y, frame * 0.1f, 1e-5f);
    EXPECT_NEAR(t->position().z, -frame * 0.1f, 1e-5f);
  }
  EXPECT_EQ(t->position().x, 6.0f);
}

TEST_F(TweenTest, KillAndCompleteFromInsideACallbackAreSafe) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  Transform* c = NewTransform("c");
  Transform* d = NewTransform("d");
  // Both handles are captured by reference, so they are declared out here to stay alive while
  // later frames run the callback.
  TweenHandle late;
  TweenHandle self;
  // a ends first; its callback stops b, finishes c, kills itself again and starts a new tween.
  self = Tweens::LocalMove(a, {1, 0, 0}, 0.1).OnComplete([&] {
    events.push_back("a");
    Tweens::KillTarget(b);
    // Runs c's callback, and the CompleteAll inside it, before this call returns. The tween on d
    // is created only afterwards; created earlier, it would be finished by that CompleteAll and
    // could not be active below.
    Tweens::CompleteTarget(c);
    self.Kill();
    self.Complete();
    late =
        Tweens::LocalMove(d, {1, 0, 0}, 2 * kFrame).SetEase(Ease::Linear).OnComplete(Record("d"));
  });
  Tweens::LocalMove(b, {1, 0, 0}, 1.0).OnComplete(Record("b"));
  Tweens::LocalMove(c, {1, 0, 0}, 1.0).OnComplete([&] {
    events.push_back("c");
    Tweens::CompleteAll();  // nested inside another callback: must not re-run anything
  });
  Frames(6);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(c->localPosition().x, 1.0f);
  // Remembered to show later that the killed tween leaves its target where it was, neither
  // resetting it nor moving it to the end.
  const float bStopped = b->localPosition().x;
  EXPECT_GT(bStopped, 0.0f);
  EXPECT_LT(bStopped, 1.0f);
  EXPECT_TRUE(late.IsActive());
  EXPECT_EQ(d->localPosition().x, 0.0f);  // created during the walk: no step in that frame
  Frames(1);
  EXPECT_NEAR(d->localPosition().x, 0.5f, 1e-5f);
  Frames(60);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(b->localPosition().x, bStopped);
  EXPECT_EQ(Tweens::RunningCount(), 0u);
}

TEST_F(TweenTest, HandleTellsWhetherItsTweenStillRuns) {
  Transform* t = NewTransform("t");
  TweenHandle none;
  EXPECT_FALSE(none.IsActive());
  none.SetSpeed(2).Complete();  // no-ops

  TweenHandle h = Tweens::LocalMove(t, {1, 0, 0}, 0.1).SetDelay(0.1);
  EXPECT_TRUE(h.IsActive());
  // A tween waiting for its delay already counts as playing; only HasStarted tells the two phases
  // apart. After 7 frames, about 0.117 s, the delay of 0.1 has passed.
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_FALSE(h.HasStarted());
  Frames(7);
  EXPECT_TRUE(h.HasStarted());
  h.Complete();
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(t->localPosition().x, 1.0f);

  // A finished tween's slot is reused; the old handle must not reach the new tween.
  Frames(1);
  TweenHandle next = Tweens::LocalMove(t, {2, 0, 0}, 1.0);
  // If the old handle still reached the slot, Kill would end the new tween or speed 0 would freeze
  // it, and x would not arrive at 2 after 60 frames.
  h.Kill();
  h.SetSpeed(0.0);
  EXPECT_TRUE(next.IsActive());
  Frames(60);
  EXPECT_EQ(t->localPosition().x, 2.0f);

  TweenHandle killed = Tweens::LocalMove(t, {5, 0, 0}, 1.0);
  Frames(1);
  killed.Kill();
  EXPECT_FALSE(killed.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, HandlesOutliveTheirScene) {
  TweenHandle h;
  {
    Scene inner;
    GameObject* o = inner.CreateGameObject("o");
    h = Tweens::LocalMove(&o->transform(), {1, 0, 0}, 1.0);
    EXPECT_TRUE(h.IsActive());
  }
  // The tween went away with its scene while the handle lives on. It must report inactive, and the
  // calls below must do nothing.
  EXPECT_FALSE(h.IsActive());
  h.SetDelay(1).Complete();
  h.Kill();
}

TEST_F(TweenTest, TargetOperationsReachTransformsSpritesObjectsAndNestedTweens) {
  GameObject* plate = scene.CreateGameObject("plate");
  auto* sprite = plate->AddComponent<SpriteRenderer>();
  Transform* other = NewTransform("other");
  Tweens::LocalMove(&plate->transform(), {1, 0, 0}, 1.0).OnComplete(Record("move"));
  Tweens::Fade(sprite, 0.0f, 1.0).OnComplete(Record("fade"));
  Tweens::LocalMove(other, {1, 0, 0}, 1.0).OnComplete(Record("other"));
  SequenceHandle flight =
      Tweens::Sequence().SetTarget(&plate->transform()).InsertCallback(0.5, Record("flight step"));
  SequenceHandle mixed =
      Tweens::Sequence()
          .Insert(0.0,
                  Tweens::Scale(&plate->transform(), {2, 2, 2}, 1.0).OnComplete(Record("nested")))
          .InsertCallback(0.9, Record("mixed step"));
  Frames(2);
  EXPECT_TRUE(Tweens::IsTweening(sprite));
  EXPECT_TRUE(Tweens::IsTweening(plate));

  // The sprite as target selects just its fade; the move on the same object's transform goes on.
  Tweens::CompleteTarget(sprite);
  EXPECT_EQ(events, (std::vector<std::string>{"fade"}));
  EXPECT_EQ(sprite->alpha(), 0.0f);
  EXPECT_FALSE(Tweens::IsTweening(sprite));

  // Selects by transform: the plain move, the sequence tied to it by SetTarget, and the scale
  // nested in the mixed sequence. That sequence has no target of its own, so it keeps running and
  // still reaches its step at 0.9.
  Tweens::CompleteTarget(&plate->transform());
  EXPECT_EQ(events, (std::vector<std::string>{"fade", "move", "flight step", "nested"}));
  EXPECT_EQ(plate->transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_FALSE(flight.IsActive());
  EXPECT_TRUE(mixed.IsActive());  // only its nested tween was on the plate
  EXPECT_FALSE(Tweens::IsTweening(plate));

  Tweens::LocalMove(&plate->transform(), {3, 0, 0}, 1.0).OnComplete(Record("second move"));
  Tweens::Fade(sprite, 1.0f, 1.0).OnComplete(Record("second fade"));
  Frames(1);
  // Passing the object covers both its transform and its sprite, so the second move and the second
  // fade end without their callbacks.
  Tweens::KillTarget(plate);
  EXPECT_FALSE(Tweens::IsTweening(plate));
  EXPECT_TRUE(Tweens::IsTweening(other));
  Frames(60);
  EXPECT_EQ(events, (std::vector<std::string>{"fade", "move", "flight step", "nested", "mixed step",
                                              "other"}));
}

TEST(TweensStaticTest, WithoutASceneOrTargetNothingIsCreated) {
  // An assertion that stops the test, since the checks below mean nothing if another test has left
  // a scene behind. It comes before stderr is switched off, so stopping here leaves logging as it
  // was.
  ASSERT_EQ(Scene::Current(), nullptr);
  Log::SetStderrEnabled(false);
  RecordingLogSink log;
  // Creating without a scene still returns a handle that takes chained calls; it is merely
  // inactive.
  EXPECT_FALSE(Tweens::Sequence().InsertCallback(0, [] {}).IsActive());
  EXPECT_EQ(Tweens::RunningCount(), 0u);
  Tweens::CompleteAll(true);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no current scene"));

  // With a scene present, the null target is the only reason left for the refusal, and it logs a
  // warning where the absent scene logged an error.
  Scene scene;
  EXPECT_FALSE(Tweens::LocalMove(nullptr, {1, 0, 0}, 1.0).IsActive());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no target"));
  EXPECT_EQ(Tweens::RunningCount(), 0u);
  Log::SetStderrEnabled(true);
}
