#pragma once
// A caller's view of one tween. Cheap to copy; every copy names the same tween. A default-built
// handle, or one whose tween has finished, been killed or whose scene is gone, reads as inactive
// and every call on it does nothing.
//
// The setters chain: Tweens::LocalMove(t, to, 0.3).SetDelay(0.1).SetEase(Ease::OutCubic).

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(std::uint64_t id, std::weak_ptr<TweenManager> manager)
      : id_(id), manager_(std::move(manager)) {}

  // True from creation until the tween completes, is killed or is dropped (its target destroyed).
  // Waiting out its delay counts as active.
  bool IsActive() const;
  // Tweens cannot be paused, so this is IsActive under the name callers of tween libraries expect.
  bool IsPlaying() const { return IsActive(); }
  // True once the delay is over and the start value has been taken.
  bool HasStarted() const;

  // Seconds of the tween's own time to wait before starting. Has an effect only before it starts.
  TweenHandle& SetDelay(double seconds);
  // The curve applied to the progress; OutQuad unless set.
  TweenHandle& SetEase(Ease ease);
  // Multiplies the time the tween advances each frame (its delay included); may change while it
  // runs, progress made so far is kept. Negative factors count as 0 (frozen).
  TweenHandle& SetSpeed(double factor);
  // true: advance by the clock's unscaled (real) frame time, so the tween runs when timeScale is 0.
  TweenHandle& SetUpdate(bool unscaledTime);
  // Runs once, in the frame the tween reaches its end, or when it is completed with callbacks.
  // Never runs when the tween is killed, completed without callbacks, or its target is destroyed.
  TweenHandle& OnComplete(std::function<void()> callback);

  // Jumps to the end value at once (taking the start value first if it had not started). With
  // callbacks, OnComplete runs before Complete returns.
  void Complete(bool withCallbacks = true);
  // Stops where it is; no callback runs.
  void Kill();

  std::uint64_t id() const { return id_; }

 private:
  std::uint64_t id_ = 0;
  std::weak_ptr<TweenManager> manager_;
};

}  // namespace engine
