/*
 * Defines what each kind of tween animates. The creation methods get a slot from Create and store
 * only the end value; CaptureStart reads the start value from the target when the delay ends or
 * the tween is completed early. Apply then turns eased progress into a value and writes it to the
 * target. A new kind needs a creation method and a case in both switches.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

// The kinds of single tweens: how each is created, where it starts from and how it sets its value.

namespace engine {
namespace {

glm::quat ShortestSlerp(const glm::quat& from, const glm::quat& to, float s) {
  // q and -q are the same rotation, but a negative dot product means the path between the two runs
  // the long way round. Flipping the sign turns a dot of -0.9 into 0.9.
  glm::quat end = glm::dot(from, to) < 0.0f ? -to : to;
  return glm::normalize(glm::slerp(from, end, s));
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

TweenHandle TweenManager::LocalMove(Transform* target, const glm::vec3& to, double duration) {
  TweenHandle handle = Create(TweenKind::LocalMove, target, nullptr, duration);
  // Create may have refused a null target, so the record is looked up instead of assumed. The
  // start value is not read here, as the target may still move before the tween begins.
  if (Tween* t = Find(handle.id())) t->toVector = to;
  return handle;
}

TweenHandle TweenManager::Move(Transform* target, const glm::vec3& to, double duration) {
  TweenHandle handle = Create(TweenKind::Move, target, nullptr, duration);
  if (Tween* t = Find(handle.id())) t->toVector = to;
  return handle;
}

TweenHandle TweenManager::MoveX(Transform* target, float to, double duration) {
  TweenHandle handle = Create(TweenKind::MoveX, target, nullptr, duration);
  // Only x carries a goal; y and z of toVector stay 0 and Apply ignores them for this kind.
  if (Tween* t = Find(handle.id())) t->toVector.x = to;
  return handle;
}

TweenHandle TweenManager::Scale(Transform* target, const glm::vec3& to, double duration) {
  TweenHandle handle = Create(TweenKind::Scale, target, nullptr, duration);
  if (Tween* t = Find(handle.id())) t->toVector = to;
  return handle;
}

TweenHandle TweenManager::LocalRotate(Transform* target, const glm::quat& to, double duration) {
  TweenHandle handle = Create(TweenKind::LocalRotate, target, nullptr, duration);
  // Interpolation needs unit quaternions, and this value is also written to the target unchanged
  // at the end.
  if (Tween* t = Find(handle.id())) t->toRotation = glm::normalize(to);
  return handle;
}

TweenHandle TweenManager::LocalRotateEuler(Transform* target, const glm::vec3& degrees,
                                           double duration) {
  // The goal becomes a single orientation, so whole turns in the angles are lost and the tween
  // turns through 180 degrees at most.
  return LocalRotate(target, EulerToQuat(degrees), duration);
}

TweenHandle TweenManager::Rotate(Transform* target, const glm::quat& to, double duration) {
  TweenHandle handle = Create(TweenKind::Rotate, target, nullptr, duration);
  if (Tween* t = Find(handle.id())) t->toRotation = glm::normalize(to);
  return handle;
}

TweenHandle TweenManager::RotateEuler(Transform* target, const glm::vec3& degrees,
                                      double duration) {
  // The same limit on whole turns applies as for LocalRotateEuler, here in world space.
  return Rotate(target, EulerToQuat(degrees), duration);
}

TweenHandle TweenManager::Fade(SpriteRenderer* target, float alpha, double duration) {
  TweenHandle handle = Create(TweenKind::Fade, nullptr, target, duration);
  // Alpha is a single number, so it travels in the x of the shared vector fields, and no clamping
  // is done here.
  if (Tween* t = Find(handle.id())) t->toVector.x = alpha;
  return handle;
}

TweenHandle TweenManager::Jump(Transform* target, const glm::vec3& to, float power,
                               double duration) {
  TweenHandle handle = Create(TweenKind::Jump, target, nullptr, duration);
  if (Tween* t = Find(handle.id())) {
    // Stores the landing point and arc height only; the arc itself is worked out at each step in
    // Apply.
    t->toVector = to;
    t->jumpPower = power;
  }
  return handle;
}

// ---- values ----------------------------------------------------------------------------------

void TweenManager::CaptureStart(Tween& t) {
  // Leaving Waiting is what stops a second capture and closes the tween to SetDelay and to joining
  // a sequence.
  t.state = TweenState::Running;
  switch (t.kind) {
    case TweenKind::LocalMove:
      // Reading this late lets a tween that follows another in a sequence start from where the
      // first one left the target.
      t.fromVector = t.transform->localPosition();
      break;
    case TweenKind::Move:
    case TweenKind::Jump:
      // A jump starts like a plain world move; its arc is added on top of the same straight line.
      t.fromVector = t.transform->position();
      break;
    case TweenKind::MoveX:
      t.fromVector.x = t.transform->position().x;
      break;
    case TweenKind::Scale:
      t.fromVector = t.transform->localScale();
      break;
    case TweenKind::LocalRotate:
      t.fromRotation = t.transform->localRotation();
      break;
    case TweenKind::Rotate:
      t.fromRotation = t.transform->rotation();
      break;
    case TweenKind::Fade:
      t.fromVector.x = t.sprite->alpha();
      break;
    case TweenKind::Sequence:
      // A sequence has no value of its own; each nested tween captures its start when its turn
      // comes.
      break;
  }
}

// s is the eased progress; at exactly 1 the end value is set as given, with no rounding.
void TweenManager::Apply(Tween& t, float s) {
  const bool end = s == 1.0f;
  // Computed for every kind, though rotations do not use it. MoveX and Fade take only its x.
  const glm::vec3 along = end ? t.toVector : glm::mix(t.fromVector, t.toVector, s);
  switch (t.kind) {
    case TweenKind::LocalMove:
      t.transform->SetLocalPosition(along);
      break;
    case TweenKind::Move:
      t.transform->SetPosition(along);
      break;
    case TweenKind::MoveX: {
      // Read afresh at each step, so y and z changes made by other code or tweens are kept instead
      // of being overwritten with old values.
      glm::vec3 p = t.transform->position();
      p.x = along.x;
      t.transform->SetPosition(p);
      break;
    }
    case TweenKind::Scale:
      t.transform->SetLocalScale(along);
      break;
    case TweenKind::LocalRotate:
      // Each step starts from the captured rotation, not the current one, so rounding errors do
      // not build up.
      t.transform->SetLocalRotation(end ? t.toRotation
                                        : ShortestSlerp(t.fromRotation, t.toRotation, s));
      break;
    case TweenKind::Rotate:
      t.transform->SetRotation(end ? t.toRotation : ShortestSlerp(t.fromRotation, t.toRotation, s));
      break;
    case TweenKind::Fade:
      t.sprite->SetAlpha(along.x);
      break;
    case TweenKind::Jump: {
      glm::vec3 p = along;
      // The arc term is 0 at both ends and equals jumpPower halfway: with power 2 it gives 1.5 at
      // s = 0.25 and 4 * 2 * 0.5 * 0.5 = 2 at s = 0.5.
      if (!end) p.y += 4.0f * t.jumpPower * s * (1.0f - s);
      t.transform->SetPosition(p);
      break;
    }
    case TweenKind::Sequence:
      // Advance and Complete send sequences down their own path before calling Apply, so this case
      // has nothing to set.
      break;
  }
}

}  // namespace engine
