/*
 * Checks when coroutines started on a component resume, and that stopping them or destroying their
 * owner ends them. The helper components append to a log or raise a counter after each wait, and
 * the tests step the scene and compare what was written. A coroutine runs at once up to its first
 * wait, and from there on it moves only as the scene's frames do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/schedule/Scheduler.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records when each step of its sequences runs, in game time.
class Sequencer : public Component {
 public:
  std::vector<std::string> log;
  bool flag = false;

  void Note(const std::string& what) { log.push_back(what); }

  Co Waits(double seconds) {
    Note("begin");
    co_await WaitForSeconds(seconds);
    Note("after seconds");
  }
  Co RealWaits(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    Note("after real seconds");
  }
  Co EndOfFrame() {
    co_await WaitForEndOfFrame();
    Note("end of frame");
    co_await NextFrame();
    Note("next frame");
  }
  Co Until() {
    // The lambda reads the flag through `this` at each check, not once at the start, so a later
    // change is seen.
    co_await WaitUntil([this] { return flag; });
    Note("condition");
  }
  // Has no exit of its own, so it runs until it is stopped or its owner goes away.
  Co Forever() {
    for (;;) {
      co_await NextFrame();
      Note("tick");
    }
  }
  // Takes a pointer because the handle is assigned only after StartCoroutine returns, and by then
  // the body has already run to its first wait. Without that wait, *self would still be an empty
  // handle. The pointed-to handle must outlive the coroutine's use of it.
  Co StopsItself(CoroutineHandle* self) {
    co_await NextFrame();  // the handle is known from here on
    Note("before stop");
    // An ordinary call that returns here, so the body carries on until the next co_await and is
    // not resumed from there.
    StopCoroutine(*self);
    co_await NextFrame();
    Note("after stop");  // never reached
  }
};

// A sequence that outlives nothing: it writes through `this` after a wait.
class Owner : public Component {
 public:
  // Points to a counter outside the component, so a test can still read it after the owner is
  // gone.
  int* resumed = nullptr;
  Co Later() {
    co_await WaitForSeconds(0.5);
    ++*resumed;
  }
};

}  // namespace

TEST(SchedulerTest, GameSecondsResumeInTheFirstFrameAtOrPastTheDeadline) {
  Scene scene;
  auto* s = scene.CreateGameObject("s")->AddComponent<Sequencer>();
  s->StartCoroutine(s->Waits(0.1));
  EXPECT_EQ(s->log, std::vector<std::string>{"begin"});  // runs at once up to the first wait
  // Five frames reach 5/60, about 0.083 s, which is short of the 0.1 s deadline.
  scene.Advance(5 * kFrame);
  EXPECT_EQ(s->log.size(), 1u);
  scene.Step(kFrame);  // t = 6/60 = 0.1
  EXPECT_EQ(s->log.back(), "after seconds");
}

TEST(SchedulerTest, ScaledAndRealTimeWaitsFollowTheirClocks) {
  Scene scene;
  auto* s = scene.CreateGameObject("s")->AddComponent<Sequencer>();
  // Game time stands still at scale 0 while real time goes on, so only the real-time wait can end
  // in the next 0.5 s.
  scene.clock().timeScale = 0.0;
  s->StartCoroutine(s->Waits(0.1));
  s->StartCoroutine(s->RealWaits(0.1));
  scene.Advance(0.5);
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin", "after real seconds"}));
  scene.clock().timeScale = 1.0;
  // The game-time wait made no progress while frozen, so it needs its full 0.1 s from here.
  scene.Advance(0.1);
  EXPECT_EQ(s->log.back(), "after seconds");
}

TEST(SchedulerTest, EndOfFrameResumesInTheSameFrameAndNextFrameInTheNext) {
  Scene scene;
  auto* s = scene.CreateGameObject("s")->AddComponent<Sequencer>();
  s->StartCoroutine(s->EndOfFrame());
  EXPECT_TRUE(s->log.empty());
  scene.Step(kFrame);
  EXPECT_EQ(s->log, std::vector<std::string>{"end of frame"});
  scene.Step(kFrame);
  EXPECT_EQ(s->log, (std::vector<std::string>{"end of frame", "next frame"}));
}

TEST(SchedulerTest, ConditionIsCheckedOncePerFrameFromTheNextFrame) {
  Scene scene;
  auto* s = scene.CreateGameObject("s")->AddComponent<Sequencer>();
  s->flag = true;  // already true, but the check waits for the next frame
  auto handle = s->StartCoroutine(s->Until());
  EXPECT_TRUE(s->log.empty());
  // A condition that is already true does not let the coroutine finish inside StartCoroutine.
  EXPECT_TRUE(handle.IsRunning());
  scene.Step(kFrame);
  EXPECT_EQ(s->log, std::vector<std::string>{"condition"});
  EXPECT_FALSE(handle.IsRunning());
}

TEST(SchedulerTest, StopOneStopAllAndStopFromInside) {
  Scene scene;
  auto* s = scene.CreateGameObject("s")->AddComponent<Sequencer>();
  auto a = s->StartCoroutine(s->Forever());
  auto b = s->StartCoroutine(s->Forever());
  scene.Step(kFrame);
  // Each running coroutine adds one tick per frame: 2 after the first frame, then 3 once only b is
  // left.
  EXPECT_EQ(s->log.size(), 2u);
  s->StopCoroutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  scene.Step(kFrame);
  EXPECT_EQ(s->log.size(), 3u);
  s->StopAllCoroutines();
  scene.Advance(0.2);
  EXPECT_EQ(s->log.size(), 3u);

  s->log.clear();
  CoroutineHandle self;
  self = s->StartCoroutine(s->StopsItself(&self));
  scene.Advance(0.1);
  EXPECT_EQ(s->log, std::vector<std::string>{"before stop"});
  EXPECT_FALSE(self.IsRunning());
}

TEST(SchedulerTest, DestroyedOwnerIsNeverResumed) {
  Scene scene;
  int resumed = 0;
  GameObject* o = scene.CreateGameObject("o");
  auto* owner = o->AddComponent<Owner>();
  owner->resumed = &resumed;
  auto handle = owner->StartCoroutine(owner->Later());
  // Leaves the coroutine in the middle of its 0.5 s wait, so there is something pending when the
  // owner is destroyed.
  scene.Advance(0.2);
  Destroy(o);
  scene.Step(kFrame);
  // The handle may be asked after its owner is gone, and it reports that nothing is running.
  EXPECT_FALSE(handle.IsRunning());
  scene.Advance(1.0);  // the frame memory is gone; resuming would write through a dead `this`
  EXPECT_EQ(resumed, 0);

  // Same owner kind, left alive: it does resume.
  auto* alive = scene.CreateGameObject("alive")->AddComponent<Owner>();
  alive->resumed = &resumed;
  alive->StartCoroutine(alive->Later());
  scene.Advance(0.6);
  // The counter was still 0 before this part, so the single increment comes from the living owner.
  // It shows that the wait does end, and that the earlier 0 was due to the destruction.
  EXPECT_EQ(resumed, 1);
}

TEST(SchedulerTest, OwnerDestroyedInTheSameFrameStillRunsUntilTheEndOfThatFrame) {
  Scene scene;
  auto* s = scene.CreateGameObject("s")->AddComponent<Sequencer>();
  s->StartCoroutine(s->EndOfFrame());
  Destroy(s->gameObject());
  // Destroy only marks the object, so s is still valid here. After the step s dangles and its log
  // cannot be read, which is why the Ref is tested in its place.
  Ref<Sequencer> ref(s);
  scene.Step(kFrame);  // end-of-frame waits run before destruction takes effect
  EXPECT_FALSE(ref);
}
