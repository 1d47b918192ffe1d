/*
 * Checks a countdown widget that shows its remaining time in a text and a fill image and reports
 * through callbacks. The fixture builds the widget in a bare scene with game time frozen, Record
 * turns each callback into a string in events, and Wait moves real time forward. Most checks
 * compare that list, so they cover the order and number of reports as well as their values.
 * SetDuration must come before the callbacks are attached, because it drops those already there,
 * and Begin comes last.
 */
#include "game/ui/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// What the widget showed and reported, as a player and its owner would see it.
class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Authored like a scene object: the fields are set before the creation hook runs.
    engine::Scene::BuildScope build(scene);
    engine::GameObject* object = scene.CreateGameObject("Timer");
    object->AddComponent<engine::RectTransform>();
    fill = object->AddComponent<engine::Image>();
    label = object->AddComponent<engine::Text>();
    timer = object->AddComponent<Timer>();
    timer->uiFillImage = fill;
    timer->uiText = label;
    // The game may be frozen: the countdown runs on real time all the same.
    engine::Time::SetTimeScale(0.0);
  }

  // Attach to the result of SetDuration, as in Record(timer->SetDuration(3)). The callbacks hold a
  // pointer to this fixture and append to its list.
  void Record(Timer& t) {
    t.OnBegin([this] { events.push_back("begin"); })
        .OnChange([this](int left) { events.push_back(std::to_string(left)); })
        .OnEnd([this] { events.push_back("end"); })
        .OnPause([this](bool paused) { events.push_back(paused ? "pause" : "resume"); });
  }

  // Real seconds at 60 frames a second.
  void Wait(double seconds) { scene.Advance(seconds); }

  engine::Scene scene;
  // The scene creates these three components, and the fixture only borrows them. They must not be
  // used once their object has been destroyed.
  engine::Image* fill = nullptr;
  engine::Text* label = nullptr;
  Timer* timer = nullptr;
  std::vector<std::string> events;
};

TEST_F(TimerTest, CountsDownOncePerRealSecondThenEndsIdle) {
  EXPECT_EQ(label->text, "00:00") << "idle after creation";
  EXPECT_EQ(fill->fillAmount(), 0.0f);

  Record(timer->SetDuration(3));
  EXPECT_EQ(label->text, "00:03");
  EXPECT_EQ(fill->fillAmount(), 1.0f);
  EXPECT_EQ(timer->Duration(), 3);

  // With 3 seconds set, the reports come at 0 s (3), 1 s (2), 2 s (1) and 3 s (end). Zero is
  // reported as the end, not as a change.
  timer->Begin();
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "3"})) << "the first second counts at once";
  EXPECT_EQ(label->text, "00:03");
  Wait(0.5);
  EXPECT_EQ(events.size(), 2u);
  Wait(0.5);
  EXPECT_EQ(events.back(), "2");
  EXPECT_EQ(label->text, "00:02");
  Wait(1.0);
  EXPECT_EQ(events.back(), "1");
  EXPECT_EQ(label->text, "00:01");
  EXPECT_EQ(fill->fillAmount(), 1.0f);
  Wait(1.0);
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "3", "2", "1", "end"}));
  EXPECT_EQ(label->text, "00:00");
  EXPECT_EQ(fill->fillAmount(), 0.0f);
  // Ending clears the duration as well, so it reads 0 here after reading 3 before Begin.
  EXPECT_EQ(timer->Duration(), 0);

  Wait(3.0);
  EXPECT_EQ(events.size(), 5u) << "nothing after the end";
  EXPECT_EQ(engine::Time::time(), 0.0) << "game time stood still throughout";
}

TEST_F(TimerTest, ZeroDurationEndsInsideBegin) {
  Record(timer->SetDuration(0));
  timer->Begin();
  // No time has passed since Begin, so both reports came from inside the call, and no change to 0
  // is reported.
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(label->text, "00:00");
  EXPECT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(TimerTest, CallbacksAttachedBeforeSetDurationAreDropped) {
  Record(*timer);
  // The wait is longer than the two seconds set, so the empty list is not just a countdown still
  // under way.
  timer->SetDuration(2).Begin();
  Wait(3.0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(label->text, "00:00") << "it still counted down and ended";
}

TEST_F(TimerTest, PauseLengthensTheCountdownAndCountsNothing) {
  Record(timer->SetDuration(3));
  timer->Begin();
  Wait(1.5);  // 3 and 2 counted
  timer->SetPaused(true);
  EXPECT_TRUE(timer->IsPaused());
  // The pause starts at 1.5 s and lasts 5 s, which moves the remaining ticks from 2 s and 3 s to 7
  // s and 8 s after Begin. The half second already waited is kept.
  Wait(5.0);
  EXPECT_EQ(events.back(), "pause");
  EXPECT_EQ(label->text, "00:02");
  timer->SetPaused(false);
  Wait(1.4);  // 7.9 s after Begin
  EXPECT_EQ(events.back(), "1");
  EXPECT_EQ(label->text, "00:01");
  Wait(0.2);  // 8.1 s: three seconds counted plus five paused
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "3", "2", "pause", "resume", "1", "end"}));
  EXPECT_FALSE(timer->IsPaused());
}

TEST_F(TimerTest, BeginAgainRestartsTheRhythmFromWhatIsLeft) {
  Record(timer->SetDuration(3));
  timer->Begin();
  Wait(0.5);
  // The 3 was already counted, so the second Begin continues with 2 and counts it at once, at 0.5
  // s. Then 1 comes at 1.5 s and the end at 2.5 s, half a second sooner than without the restart.
  timer->Begin();
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "3", "begin", "2"}));
  Wait(1.0);
  EXPECT_EQ(events.back(), "1");
  Wait(1.0);  // 2.5 s after the first Begin
  EXPECT_EQ(events.back(), "end");
  EXPECT_EQ(events.size(), 6u) << "one countdown only: the first was stopped";
}

TEST_F(TimerTest, EndReportsOnceAndTheRunningCountdownStopsQuietly) {
  Record(timer->SetDuration(5));
  timer->Begin();
  Wait(1.0);
  timer->End();
  EXPECT_EQ(events.back(), "end");
  EXPECT_EQ(label->text, "00:00");
  EXPECT_EQ(fill->fillAmount(), 0.0f);
  // Long enough for the four seconds that were left to run out, so a countdown still alive would
  // add entries.
  Wait(5.0);
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "5", "4", "end"}));
}

TEST_F(TimerTest, DestroyingTheWidgetStopsCountingWithoutCallbacks) {
  Record(timer->SetDuration(2));
  timer->Begin();
  engine::Destroy(timer->gameObject());
  Wait(3.0);
  // The 2 was counted inside Begin, before the object was destroyed; neither 1 nor the end may
  // follow.
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "2"}));
}

TEST_F(TimerTest, CallbackMayReplaceItselfWhileRunning) {
  int later = 0;
  // The report of 2 inside Begin runs the first callback, which puts another in its own place. The
  // report of 1 a second later reaches the new one, so later becomes 1. Replacing the callback
  // must not disturb the call in progress.
  timer->SetDuration(2).OnChange(
      [this, &later](int) { timer->OnChange([&later](int) { ++later; }); });
  timer->Begin();
  Wait(1.0);
  EXPECT_EQ(later, 1);
}

TEST(TimerTextTest, MinutesAndSecondsAtLeastTwoDigitsEach) {
  struct Case {
    int seconds;
    const char* text;
  };
  // 75 is one minute and 15 seconds, giving "01:15". Minutes are padded to two digits but not
  // capped or turned into hours, so 6000 gives "100:00".
  const Case cases[] = {{0, "00:00"},   {5, "00:05"},    {59, "00:59"},   {75, "01:15"},
                        {125, "02:05"}, {3599, "59:59"}, {6000, "100:00"}};
  for (const Case& c : cases) EXPECT_EQ(Timer::TimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(TimerTest, SetDurationShowsMinutesAndSeconds) {
  timer->SetDuration(125);
  EXPECT_EQ(label->text, "02:05");
  // A second SetDuration replaces the first and updates the text straight away, without Begin.
  timer->SetDuration(6000);
  EXPECT_EQ(label->text, "100:00");
}

}  // namespace
}  // namespace game
