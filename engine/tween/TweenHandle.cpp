/*
 * Forwards each tween handle call to the TweenManager by id, after locking the weak pointer so
 * that the manager cannot go away during the call. With no manager left, queries answer false and
 * setters still return the handle, so a chain of calls runs through without effect.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenManager.h"

namespace engine {

bool TweenHandle::IsActive() const {
  auto manager = manager_.lock();
  return manager && manager->IsActive(id_);
}

bool TweenHandle::HasStarted() const {
  auto manager = manager_.lock();
  return manager && manager->HasStarted(id_);
}

TweenHandle& TweenHandle::SetDelay(double seconds) {
  if (auto manager = manager_.lock()) manager->SetDelay(id_, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto manager = manager_.lock()) manager->SetEase(id_, ease);
  return *this;
}

TweenHandle& TweenHandle::SetSpeed(double factor) {
  if (auto manager = manager_.lock()) manager->SetSpeed(id_, factor);
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
  if (auto manager = manager_.lock()) manager->SetUnscaled(id_, unscaledTime);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  // The callback was taken by value, so it is moved on instead of being copied again.
  if (auto manager = manager_.lock()) manager->SetOnComplete(id_, std::move(callback));
  return *this;
}

void TweenHandle::Complete(bool withCallbacks) {
  if (auto manager = manager_.lock()) manager->CompleteById(id_, withCallbacks);
}

void TweenHandle::Kill() {
  if (auto manager = manager_.lock()) manager->KillById(id_);
}

}  // namespace engine
