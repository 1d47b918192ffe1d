/*
 * Forwards static tween calls to the TweenManager of whichever scene is current at the moment of
 * the call. Each method asks Manager() first, then either passes its arguments on unchanged or
 * falls back to an empty handle, zero, false or no action. The class holds no state and keeps no
 * manager pointer, so a change of current scene takes effect on the next call.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Looked up again on each call rather than stored, because the manager is reached through a scene
// and a kept pointer would go on naming the old scene's manager after a switch.
TweenManager* Tweens::Manager() {
  Scene* scene = Scene::Current();
  if (!scene) {
    Log::Error("tween: no current scene");
    return nullptr;
  }
  return &scene->GetSystem<TweenManager>();
}

TweenHandle Tweens::LocalMove(Transform* target, const glm::vec3& to, double duration) {
  TweenManager* m = Manager();
  return m ? m->LocalMove(target, to, duration) : TweenHandle{};
}

TweenHandle Tweens::Move(Transform* target, const glm::vec3& to, double duration) {
  TweenManager* m = Manager();
  return m ? m->Move(target, to, duration) : TweenHandle{};
}

TweenHandle Tweens::MoveX(Transform* target, float to, double duration) {
  TweenManager* m = Manager();
  return m ? m->MoveX(target, to, duration) : TweenHandle{};
}

TweenHandle Tweens::Scale(Transform* target, const glm::vec3& to, double duration) {
  TweenManager* m = Manager();
  return m ? m->Scale(target, to, duration) : TweenHandle{};
}

TweenHandle Tweens::LocalRotate(Transform* target, const glm::quat& to, double duration) {
  TweenManager* m = Manager();
  return m ? m->LocalRotate(target, to, duration) : TweenHandle{};
}

// The angles go on in degrees; nothing here converts them to radians or to a quaternion.
TweenHandle Tweens::LocalRotateEuler(Transform* target, const glm::vec3& degrees, double duration) {
  TweenManager* m = Manager();
  return m ? m->LocalRotateEuler(target, degrees, duration) : TweenHandle{};
}

TweenHandle Tweens::Rotate(Transform* target, const glm::quat& to, double duration) {
  TweenManager* m = Manager();
  return m ? m->Rotate(target, to, duration) : TweenHandle{};
}

TweenHandle Tweens::RotateEuler(Transform* target, const glm::vec3& degrees, double duration) {
  TweenManager* m = Manager();
  return m ? m->RotateEuler(target, degrees, duration) : TweenHandle{};
}

TweenHandle Tweens::Fade(SpriteRenderer* target, float alpha, double duration) {
  TweenManager* m = Manager();
  return m ? m->Fade(target, alpha, duration) : TweenHandle{};
}

// power comes before duration, and since both are numbers a swapped pair still compiles.
TweenHandle Tweens::Jump(Transform* target, const glm::vec3& to, float power, double duration) {
  TweenManager* m = Manager();
  return m ? m->Jump(target, to, power, duration) : TweenHandle{};
}

SequenceHandle Tweens::Sequence() {
  TweenManager* m = Manager();
  return m ? m->Sequence() : SequenceHandle{};
}

// The argument's static type picks the overload here and again in the manager. A literal nullptr
// matches all three overloads equally and does not compile.
void Tweens::KillTarget(const Transform* target) {
  if (TweenManager* m = Manager()) m->KillTarget(target);
}
void Tweens::KillTarget(const SpriteRenderer* target) {
  if (TweenManager* m = Manager()) m->KillTarget(target);
}
void Tweens::KillTarget(const GameObject* target) {
  if (TweenManager* m = Manager()) m->KillTarget(target);
}

void Tweens::CompleteTarget(const Transform* target, bool withCallbacks) {
  if (TweenManager* m = Manager()) m->CompleteTarget(target, withCallbacks);
}
void Tweens::CompleteTarget(const SpriteRenderer* target, bool withCallbacks) {
  if (TweenManager* m = Manager()) m->CompleteTarget(target, withCallbacks);
}
void Tweens::CompleteTarget(const GameObject* target, bool withCallbacks) {
  if (TweenManager* m = Manager()) m->CompleteTarget(target, withCallbacks);
}

// A bare CompleteAll() passes false, while a bare CompleteTarget(t) passes true: the defaults in
// the header differ.
void Tweens::CompleteAll(bool withCallbacks) {
  if (TweenManager* m = Manager()) m->CompleteAll(withCallbacks);
}

void Tweens::KillAll() {
  if (TweenManager* m = Manager()) m->KillAll();
}

// Zero can mean an idle manager or no current scene; only the logged error tells them apart.
std::size_t Tweens::RunningCount() {
  TweenManager* m = Manager();
  return m ? m->RunningCount() : 0;
}

bool Tweens::IsTweening(const Transform* target) {
  TweenManager* m = Manager();
  return m && m->IsTweening(target);
}
bool Tweens::IsTweening(const SpriteRenderer* target) {
  TweenManager* m = Manager();
  return m && m->IsTweening(target);
}
bool Tweens::IsTweening(const GameObject* target) {
  TweenManager* m = Manager();
  return m && m->IsTweening(target);
}

}  // namespace engine
