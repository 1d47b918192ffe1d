/*
 * Runs sequences frame by frame and compares the order, and in places the frame, in which their
 * callbacks fire. Callbacks append labels to the fixture's events list, which is then compared
 * with an expected list. Timeline positions are in seconds, and a step runs in the first frame
 * whose elapsed time reaches it. Besides timing, the tests cover killing and completing a sequence
 * from its own callback, losing a nested target, and which tweens may be nested.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using tweentest::kFrame;

namespace {
class SequenceTest : public tweentest::TweenScene {};
}  // namespace

TEST_F(SequenceTest, CallbacksRunAtTheirTimesAndEqualTimesInInsertionOrder) {
  struct Case {
    double flight;
    std::vector<std::string> expected;
  };
  // With 1/60 s frames, 0.35 is reached in frame 21 and the landing at 0.33 in frame 20. With a
  // flight of 0.01 the landing time is -0.01, which counts as 0, so insertion order puts it
  // between the two callbacks at 0, and the whole timeline fits into frame 1.
  const Case cases[] = {
      {0.35, {"start@1", "also at 0@1", "land@20", "done@21", "sequence@21"}},
      // A flight shorter than the landing margin: the clamped step runs with the one at 0.
      {0.01, {"start@1", "land@1", "also at 0@1", "done@1", "sequence@1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flight);
    events.clear();
    // The cases share one scene whose frame count keeps growing, so labels hold the distance from
    // this base.
    const std::int64_t base = scene.clock().frameCount;
    auto at = [&](std::string label) {
      return [this, label, base] {
        events.push_back(label + "@" + std::to_string(scene.clock().frameCount - base));
      };
    };
    SequenceHandle s = Tweens::Sequence();
    // The latest step goes in first, so the expected order comes out only if steps are sorted by
    // time; insertion order decides just between equal times.
    s.InsertCallback(c.flight, at("done"))
        .InsertCallback(0.0, at("start"))
        .InsertCallback(c.flight - 0.02, at("land"))  // negative times count as 0
        .InsertCallback(0.0, at("also at 0"))
        .OnComplete(at("sequence"));
    EXPECT_TRUE(s.IsActive());
    EXPECT_TRUE(events.empty());  // nothing runs before the first update
    Frames(30);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(SequenceTest, NestedAndAppendedTweensFollowTheTimeline) {
  Transform* t = NewTransform("t");
  SequenceHandle s = Tweens::Sequence();
  s.Insert(
       0.1,
       Tweens::LocalMove(t, {10, 0, 0}, 0.2).SetEase(Ease::Linear).OnComplete(RecordFrame("move")))
      .Append(Tweens::Scale(t, {2, 2, 2}, 0.1).SetDelay(0.1).OnComplete(RecordFrame("scale")))
      .AppendCallback(RecordFrame("after scale"))
      .AppendInterval(0.5)
      .OnComplete(RecordFrame("sequence"));
  Frames(3);
  t->SetLocalPosition({4, 0, 0});  // before the move's insert time: the move starts from here
  Frames(9);                       // 0.2 s: half way through the move
  // From x = 4, half of the remaining 6 gives 7. A start value captured when the tween was created
  // would give 5.
  EXPECT_NEAR(t->localPosition().x, 7.0f, 1e-4f);
  Frames(60);
  // The move ends at 0.3 (frame 18); the scale, appended there, waits 0.1 and runs 0.1 (frame 30);
  // the interval after it ends at 1.0 (frame 60).
  EXPECT_EQ(events,
            (std::vector<std::string>{"move@18", "scale@30", "after scale@30", "sequence@60"}));
  EXPECT_EQ(t->localScale(), glm::vec3(2, 2, 2));
}

TEST_F(SequenceTest, DelaySpeedAndUnscaledTimeApplyToTheWholeTimeline) {
  Transform* t = NewTransform("t");
  Tweens::Sequence().SetDelay(0.1).InsertCallback(0.0, RecordFrame("delayed"));
  // At double speed the callback at 0.5 is due after 0.25 s, in frame 15. The nested move also
  // fills 0.5 of this timeline; at its own speed of 100 it would end in frame 1.
  Tweens::Sequence()
      .SetSpeed(2.0)
      .InsertCallback(0.5, RecordFrame("fast"))
      .Insert(
          0.0,
          Tweens::LocalMove(t, {1, 0, 0}, 0.5).SetSpeed(100.0).OnComplete(RecordFrame("nested")));
  Frames(20);
  // The nested tween ignores its own speed; it comes first in frame 15 as its step starts earlier.
  EXPECT_EQ(events, (std::vector<std::string>{"delayed@6", "nested@15", "fast@15"}));

  events.clear();
  Time::SetTimeScale(0.0);
  Tweens::Sequence().SetUpdate(true).InsertCallback(0.25, Record("real time"));
  Tweens::Sequence().InsertCallback(0.25, Record("game time"));
  Frames(30);
  EXPECT_EQ(events, (std::vector<std::string>{"real time"}));
}

TEST_F(SequenceTest, KillFromItsOwnCallbackStopsTheRest) {
  Transform* t = NewTransform("t");
  SequenceHandle s = Tweens::Sequence();
  s.InsertCallback(0.1,
                   [&] {
                     events.push_back("first");
                     // Kill takes effect at once: the callback due at the same 0.1 no longer runs,
                     // the nested move stops short of its target, and the completion callback is
                     // dropped too.
                     s.Kill();
                   })
      .InsertCallback(0.1, Record("same time"))
      .Insert(0.0, Tweens::LocalMove(t, {1, 0, 0}, 1.0).OnComplete(Record("nested")))
      .InsertCallback(0.5, Record("later"))
      .OnComplete(Record("sequence"));
  Frames(60);
  EXPECT_EQ(events, (std::vector<std::string>{"first"}));
  EXPECT_LT(t->localPosition().x, 1.0f);
  EXPECT_FALSE(Tweens::IsTweening(t));
  EXPECT_EQ(Tweens::RunningCount(), 0u);
}

TEST_F(SequenceTest, CompleteFromItsOwnCallbackRunsEachRemainingStepOnce) {
  Transform* t = NewTransform("t");
  SequenceHandle s = Tweens::Sequence();
  s.InsertCallback(0.1,
                   [&] {
                     events.push_back("first");
                     // Completing goes through the remaining steps by start time: the nested move
                     // from 0.2 finishes before the callback at 0.5, though in normal play it
                     // would end at 1.2. The second call must not run a step again.
                     s.Complete();
                     s.Complete();
                   })
      .Insert(0.2, Tweens::LocalMove(t, {1, 0, 0}, 1.0).OnComplete(Record("nested")))
      .InsertCallback(0.5,
                      [&] {
                        events.push_back("later");
                        // Adding to a sequence while it completes must be harmless.
                        s.InsertCallback(0.6, Record("added"));
                      })
      .OnComplete(Record("sequence"));
  Frames(120);
  EXPECT_EQ(events, (std::vector<std::string>{"first", "nested", "later", "added", "sequence"}));
  EXPECT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(SequenceTest, NestedTweenOnADestroyedObjectIsDroppedAndTheSequenceGoesOn) {
  GameObject* doomed = scene.CreateGameObject("doomed");
  SequenceHandle s = Tweens::Sequence();
  s.Insert(0.0,
           Tweens::LocalMove(&doomed->transform(), {1, 0, 0}, 1.0).OnComplete(Record("nested")))
      .InsertCallback(0.5, Record("step"))
      .OnComplete(Record("sequence"));
  Frames(10);
  // The object goes away while its move is under way. The callback at 0.5 and the sequence's own
  // completion must still run, but not the nested tween's callback.
  Destroy(doomed);
  Frames(60);
  EXPECT_EQ(events, (std::vector<std::string>{"step", "sequence"}));
}

TEST_F(SequenceTest, OnlyFreshTweensCanJoin) {
  Transform* t = NewTransform("t");
  TweenHandle started = Tweens::LocalMove(t, {1, 0, 0}, 1.0).OnComplete(Record("started"));
  Frames(1);
  // The two refused inserts below each log a warning. The sink counts them while stderr stays
  // quiet, and stderr must be switched on again for later tests.
  Log::SetStderrEnabled(false);
  RecordingLogSink log;
  SequenceHandle other = Tweens::Sequence();
  TweenHandle fresh = Tweens::Scale(t, {2, 2, 2}, 0.1).OnComplete(Record("fresh"));
  SequenceHandle s =
      Tweens::Sequence().Insert(0.5, started).Insert(0.0, fresh).OnComplete(Record("sequence"));
  other.Insert(0.0, fresh);  // already nested in s
  Log::SetStderrEnabled(true);
  EXPECT_EQ(log.Of(LogLevel::Warning).size(), 2u);
  Frames(60);
  // The started tween kept running on its own; the fresh one was driven by s.
  EXPECT_EQ(events, (std::vector<std::string>{"fresh", "sequence", "started"}));
}
