#pragma once
// A caller's view of one timed sequence: callbacks and tweens placed on a timeline of the
// sequence's own seconds. Cheap to copy; inactive handles do nothing, as for TweenHandle.
//
// Timeline rules:
//  - Steps run in order of time; steps at equal times run in the order they were inserted.
//  - A step at time t runs in the first update whose sequence time is >= t (a step at 0 runs on
//    the sequence's first update, in the frame after its creation).
//  - A nested tween starts at its insert time (then waits out its own delay) and is driven by the
//    sequence: the sequence's speed and time mode apply, the tween's own speed and time mode do
//    not. Its OnComplete still runs when it ends.
//  - The sequence completes once its time has passed every step and interval and every nested
//    tween has ended; then its OnComplete runs.
// Steps may be added at any time; a step whose time has already passed runs on the next update.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/TweenHandle.h"

namespace engine {

class GameObject;
class SpriteRenderer;
class Transform;

class SequenceHandle {
 public:
  SequenceHandle() = default;
  SequenceHandle(std::uint64_t id, std::weak_ptr<TweenManager> manager)
      : id_(id), manager_(std::move(manager)) {}

  // Nests `tween` at `time` seconds (negative times count as 0). The tween must be a fresh one:
  // not started, not in another sequence. It no longer advances by itself.
  SequenceHandle& Insert(double time, const TweenHandle& tween);
  SequenceHandle& InsertCallback(double time, std::function<void()> callback);
  // At the current end of the timeline (the latest step end or interval end so far); Append then
  // moves that end past the tween's delay and duration as they are now.
  SequenceHandle& Append(const TweenHandle& tween);
  SequenceHandle& AppendCallback(std::function<void()> callback);
  SequenceHandle& AppendInterval(double seconds);

  SequenceHandle& SetDelay(double seconds);
  SequenceHandle& SetSpeed(double factor);
  SequenceHandle& SetUpdate(bool unscaledTime);
  SequenceHandle& OnComplete(std::function<void()> callback);
  // Ties the sequence to an object: it is dropped silently (no step or callback runs any more) once
  // the object is destroyed, and KillTarget / CompleteTarget / IsTweening on the object see it.
  SequenceHandle& SetTarget(Transform* target);
  SequenceHandle& SetTarget(SpriteRenderer* target);

  bool IsActive() const;
  bool IsPlaying() const { return IsActive(); }
  // Runs every step not yet run, in timeline order (callbacks only when withCallbacks), puts every
  // nested tween at its end, then OnComplete (when withCallbacks).
  void Complete(bool withCallbacks = true);
  // Stops it and its nested tweens where they are; no callback runs.
  void Kill();

  std::uint64_t id() const { return id_; }

 private:
  std::uint64_t id_ = 0;
  std::weak_ptr<TweenManager> manager_;
};

}  // namespace engine
