/*
 * Forwards each call on a sequence handle to the TweenManager, naming the sequence by its id. The
 * handle holds the manager weakly: each method here locks it first, which keeps it alive for the
 * length of the call, and does nothing when it is gone. The setters return the handle itself, so a
 * chain goes on even when nothing was forwarded.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/tween/TweenManager.h"

namespace engine {

SequenceHandle& SequenceHandle::Insert(double time, const TweenHandle& tween) {
  if (auto manager = manager_.lock()) manager->InsertChild(id_, time, tween.id(), false);
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(double time, std::function<void()> callback) {
  if (auto manager = manager_.lock())
    manager->InsertCallback(id_, time, std::move(callback), false);
  return *this;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
  // The final true selects appending, where Insert passes false; the position is then the end of
  // the timeline and 0.0 is only a filler.
  if (auto manager = manager_.lock()) manager->InsertChild(id_, 0.0, tween.id(), true);
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
  if (auto manager = manager_.lock()) manager->InsertCallback(id_, 0.0, std::move(callback), true);
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(double seconds) {
  if (auto manager = manager_.lock()) manager->AppendInterval(id_, seconds);
  return *this;
}

SequenceHandle& SequenceHandle::SetDelay(double seconds) {
  if (auto manager = manager_.lock()) manager->SetDelay(id_, seconds);
  return *this;
}

SequenceHandle& SequenceHandle::SetSpeed(double factor) {
  if (auto manager = manager_.lock()) manager->SetSpeed(id_, factor);
  return *this;
}

SequenceHandle& SequenceHandle::SetUpdate(bool unscaledTime) {
  if (auto manager = manager_.lock()) manager->SetUnscaled(id_, unscaledTime);
  return *this;
}

SequenceHandle& SequenceHandle::OnComplete(std::function<void()> callback) {
  if (auto manager = manager_.lock()) manager->SetOnComplete(id_, std::move(callback));
  return *this;
}

// Both overloads use one manager call with two pointer slots; the slot that is filled tells the
// kind of target.
SequenceHandle& SequenceHandle::SetTarget(Transform* target) {
  if (auto manager = manager_.lock()) manager->SetSequenceTarget(id_, target, nullptr);
  return *this;
}

SequenceHandle& SequenceHandle::SetTarget(SpriteRenderer* target) {
  if (auto manager = manager_.lock()) manager->SetSequenceTarget(id_, nullptr, target);
  return *this;
}

bool SequenceHandle::IsActive() const {
  auto manager = manager_.lock();
  // A manager that is gone reads as inactive, not as an error.
  return manager && manager->IsActive(id_);
}

void SequenceHandle::Complete(bool withCallbacks) {
  if (auto manager = manager_.lock()) manager->CompleteById(id_, withCallbacks);
}

void SequenceHandle::Kill() {
  if (auto manager = manager_.lock()) manager->KillById(id_);
}

}  // namespace engine
