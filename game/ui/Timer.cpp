/*
 * Counts seconds down in a coroutine and passes each one to a label and to callbacks. SetDuration
 * clears the widget and sets the count, the callbacks are attached next, and Begin starts the
 * loop. The loop and the public methods share remainingDuration and isPaused_, so a change to
 * either takes effect at the loop's next step.
 */
#include "game/ui/Timer.h"

#include <cstdlib>

#include "engine/storage/NumberText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Zero-padded to at least two digits, a minus sign in front of the digits when negative.
std::string TwoDigits(long long value) {
  // The value is widened to long long before this, so even the lowest int has an absolute value
  // that fits.
  const std::string digits = engine::PadDecimal(std::llabs(value), 2);
  return value < 0 ? "-" + digits : digits;
}

// Calls a copy, so a callback that replaces itself (or clears the widget) does not destroy the
// function it is running in.
template <class F, class... Args>
void Call(const F& action, Args... args) {
  if (!action) return;
  F copy = action;
  copy(args...);
}

}  // namespace

std::string Timer::TimeText(int seconds) {
  return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

void Timer::Awake() { ResetTimer(); }

void Timer::OnDestroy() { StopCoroutine(countdown_); }

// Leaves a running loop alone: with the count at zero, that loop ends at its next step.
void Timer::ResetTimer() {
  if (uiText) uiText->text = "00:00";
  SetFill(0.0f);
  remainingDuration = 0;
  duration_ = 0;
  onTimerBeginAction = nullptr;
  onTimerChangeAction = nullptr;
  onTimerEndAction = nullptr;
  onTimerPauseAction = nullptr;
  isPaused_ = false;
}

Timer& Timer::SetDuration(int seconds) {
  ResetTimer();
  SetFill(1.0f);
  remainingDuration = seconds;
  duration_ = seconds;
  UpdateUI(seconds);
  return *this;
}

void Timer::UpdateUI(int seconds) {
  if (uiText) uiText->text = TimeText(seconds);
}

Timer& Timer::OnBegin(std::function<void()> action) {
  onTimerBeginAction = std::move(action);
  return *this;
}

Timer& Timer::OnChange(std::function<void(int)> action) {
  onTimerChangeAction = std::move(action);
  return *this;
}

Timer& Timer::OnEnd(std::function<void()> action) {
  onTimerEndAction = std::move(action);
  return *this;
}

Timer& Timer::OnPause(std::function<void(bool)> action) {
  onTimerPauseAction = std::move(action);
  return *this;
}

void Timer::Begin() {
  Call(onTimerBeginAction);
  // Two loops left running would both lower remainingDuration, and the time would run out too
  // fast.
  StopCoroutine(countdown_);
  countdown_ = StartCoroutine(UpdateTimer());
}

void Timer::SetPaused(bool paused) {
  // Set before the callback, so IsPaused() already gives the new state inside it.
  isPaused_ = paused;
  Call(onTimerPauseAction, paused);
}

void Timer::End() { CallEnd(); }

void Timer::CallEnd() {
  // Has to come before the reset, which drops this callback.
  Call(onTimerEndAction);
  ResetTimer();
}

// From 3, the change callback gets 3 at once, 2 after one second and 1 after two; the end comes
// after three.
engine::Co Timer::UpdateTimer() {
  for (;;) {
    // Below zero counts as finished too: End() called from the change callback zeroes the count,
    // and the decrement then makes it -1.
    if (remainingDuration <= 0) {
      CallEnd();
      co_return;
    }
    if (!isPaused_) {
      Call(onTimerChangeAction, remainingDuration);
      UpdateUI(remainingDuration);
      --remainingDuration;
    }
    co_await engine::WaitForSecondsRealtime(1.0);
  }
}

void Timer::SetFill(float amount) {
  if (uiFillImage) uiFillImage->SetFillAmount(amount);
}

}  // namespace game
