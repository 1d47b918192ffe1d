#pragma once
// Animations of values: tweens and timed sequences, advanced by the scene in its Tweens phase.
//
//   Tweens::LocalMove(transform, to, 0.4f).SetEase(Ease::OutCubic).OnComplete([] { ... });
//
// Timing: a tween created during frame N first advances in frame N + 1, by that frame's delta
// (scaled game time, or real time with SetUpdate(true)) times its speed. Its delay runs first; the
// start value is read when the delay is over; it reaches its end value, and calls back, in the
// first frame at or past delay + duration after its creation.
//
// Targets are held by reference: a tween whose target has been destroyed is dropped at its next
// step and never calls back. Killing or completing tweens from inside a callback is safe.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"

namespace engine {

class SpriteRenderer;
class TweenManager;

// Names one tween or sequence. Empty when default-constructed; a handle to a finished tween is
// harmless (every call on it does nothing).
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(std::uint64_t id, std::weak_ptr<TweenManager> manager) : id_(id), manager_(std::move(manager)) {}

  // True until the tween completes or is killed.
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  std::uint64_t id() const { return id_; }

  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  // A factor on the time the tween receives; may be changed while it runs.
  TweenHandle& SetSpeed(float speed);
  // true: advance on real (unscaled) time.
  TweenHandle& SetUpdate(bool unscaledTime);
  TweenHandle& OnComplete(std::function<void()> callback);

  // Sequences only: steps at given times from the sequence's start.
  TweenHandle& InsertCallback(float time, std::function<void()> callback);
  TweenHandle& AppendInterval(float seconds);

  // Jumps to the end value and runs the completion callback (and a sequence's remaining steps).
  void Complete();
  // Stops where it is; no callback.
  void Kill();

 private:
  std::uint64_t id_ = 0;
  std::weak_ptr<TweenManager> manager_;
};

class TweenManager : public SceneSystem {
 public:
  explicit TweenManager(Scene& scene) : scene_(scene) {}

  struct State;

  // A tween on `targetToken`'s object; `key` identifies the target for KillTarget/CompleteTarget.
  // `begin` reads the start values when the delay is over; `apply` sets the value for the eased
  // progress s (0 to 1, exactly 1 at the end).
  TweenHandle Create(const void* key, std::shared_ptr<bool> targetToken, float duration,
                     std::function<void()> begin, std::function<void(float s)> apply);
  TweenHandle CreateSequence();

  void Tick(FramePhase phase) override;

  State* Find(std::uint64_t id);
  void Complete(State& state, bool withCallbacks);
  void Kill(State& state);
  // Every tween on this target (not sequences).
  int KillTarget(const void* key);
  int CompleteTarget(const void* key, bool withCallbacks = true);
  bool IsTweening(const void* key) const;
  // Every running tween and sequence jumps to its end; with withCallbacks false nothing calls back.
  void CompleteAll(bool withCallbacks = false);
  int RunningCount() const;

 private:
  void Advance(State& state);
  void FireSteps(State& state, double upTo);
  void Compact();

  Scene& scene_;
  std::vector<std::unique_ptr<State>> states_;
  std::uint64_t nextId_ = 1;
  int walking_ = 0;
};

struct TweenManager::State {
  std::uint64_t id = 0;
  const void* key = nullptr;
  std::shared_ptr<bool> token;  // empty for sequences
  std::int64_t createdFrame = 0;
  double delay = 0.0;
  double delayElapsed = 0.0;
  double duration = 0.0;
  double elapsed = 0.0;
  float speed = 1.0f;
  bool unscaled = false;
  Ease ease = Ease::Linear;
  bool started = false;
  bool done = false;
  bool sequence = false;
  std::function<void()> begin;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  struct Step {
    double time;
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Step> steps;
};

// The tweens of the current scene.
class Tweens {
 public:
  static TweenHandle Move(Transform* target, glm::vec3 to, float duration);       // world position
  static TweenHandle LocalMove(Transform* target, glm::vec3 to, float duration);  // local position
  static TweenHandle MoveX(Transform* target, float x, float duration);           // world x only
  static TweenHandle Scale(Transform* target, glm::vec3 to, float duration);      // local scale
  static TweenHandle LocalRotate(Transform* target, glm::quat to, float duration);
  static TweenHandle Rotate(Transform* target, glm::quat to, float duration);     // world rotation
  // World position along one arc of height `power`; x and z move evenly in the eased progress.
  static TweenHandle Jump(Transform* target, glm::vec3 to, float power, float duration);
  static TweenHandle Fade(SpriteRenderer* target, float alpha, float duration);
  static TweenHandle Sequence();

  static int KillTarget(Transform* target);
  static int CompleteTarget(Transform* target, bool withCallbacks = true);
  static int KillTarget(SpriteRenderer* target);
  static int CompleteTarget(SpriteRenderer* target, bool withCallbacks = true);
  static bool IsTweening(const Transform* target);
  static void CompleteAll(bool withCallbacks = false);
  static int RunningCount();
  static TweenManager& Manager();
};

}  // namespace engine
