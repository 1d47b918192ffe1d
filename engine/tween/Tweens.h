#pragma once
// Shorthands for the tweens of the current scene (Scene::Current()); see TweenManager for the
// contracts. Without a current scene they log an error and return inactive handles / do nothing.
//
//   Tweens::Jump(&plate->transform(), slotPosition, 1.5f, 0.35).SetEase(Ease::Linear)
//       .OnComplete([=] { ... });
//   Tweens::Sequence().InsertCallback(0.0, start).InsertCallback(d - 0.02, land).InsertCallback(d,
//   done);

#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class GameObject;
class SpriteRenderer;
class Transform;
class TweenManager;

class Tweens {
 public:
  static TweenHandle LocalMove(Transform* target, const glm::vec3& to, double duration);
  static TweenHandle Move(Transform* target, const glm::vec3& to, double duration);
  static TweenHandle MoveX(Transform* target, float to, double duration);
  static TweenHandle Scale(Transform* target, const glm::vec3& to, double duration);
  static TweenHandle LocalRotate(Transform* target, const glm::quat& to, double duration);
  static TweenHandle LocalRotateEuler(Transform* target, const glm::vec3& degrees, double duration);
  static TweenHandle Rotate(Transform* target, const glm::quat& to, double duration);
  static TweenHandle RotateEuler(Transform* target, const glm::vec3& degrees, double duration);
  static TweenHandle Fade(SpriteRenderer* target, float alpha, double duration);
  static TweenHandle Jump(Transform* target, const glm::vec3& to, float power, double duration);
  static SequenceHandle Sequence();

  static void KillTarget(const Transform* target);
  static void KillTarget(const SpriteRenderer* target);
  static void KillTarget(const GameObject* target);
  static void CompleteTarget(const Transform* target, bool withCallbacks = true);
  static void CompleteTarget(const SpriteRenderer* target, bool withCallbacks = true);
  static void CompleteTarget(const GameObject* target, bool withCallbacks = true);
  static void CompleteAll(bool withCallbacks = false);
  static void KillAll();

  static std::size_t RunningCount();
  static bool IsTweening(const Transform* target);
  static bool IsTweening(const SpriteRenderer* target);
  static bool IsTweening(const GameObject* target);

  // The current scene's manager, or nullptr (with an error logged) when there is no scene.
  static TweenManager* Manager();
};

}  // namespace engine
