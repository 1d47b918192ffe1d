#pragma once
// The tweens and timed sequences of one scene (get it with scene.GetSystem<TweenManager>(), or use
// the static Tweens shorthands for the current scene).
//
// Timing: the scene advances its clock first; then, in the Tweens phase, every tween advances by
// the frame's game time (or real time for unscaled ones) times its speed. A tween created during a
// frame, or between two frames, takes its first step in the next frame; so a tween created at time
// T with delay d and duration D completes, and calls back, in the first frame whose time is
// >= T + d + D (within 1e-7 s, so sums of frame times do not drift a frame). Time left over when a
// delay ends is applied in the same frame. The start value is taken when the delay ends.
//
// Targets: a Transform or a SpriteRenderer. A tween whose target has been destroyed is dropped
// silently: it never moves anything or calls back again.
//
// Reentrancy: callbacks may create, kill and complete tweens (their own included). The frame walk
// goes by index and re-reads each entry; finished entries are released after the walk; tweens
// created during the walk start in the next frame.
//
// Cost: a frame costs in proportion to the tweens alive; finished ones are gone after the frame.

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenState.h"

namespace engine {

class TweenManager : public SceneSystem, public std::enable_shared_from_this<TweenManager> {
 public:
  explicit TweenManager(Scene& scene) : scene_(scene) {}

  // Creation. A null target gives an inactive handle (and a warning). Durations below 0 count as 0;
  // a tween of duration 0 lands on its end value on its first step.
  TweenHandle LocalMove(Transform* target, const glm::vec3& to, double duration);
  // World position, set through Transform::SetPosition each step.
  TweenHandle Move(Transform* target, const glm::vec3& to, double duration);
  // World x only: each step keeps the world y and z the object has at that moment.
  TweenHandle MoveX(Transform* target, float to, double duration);
  TweenHandle Scale(Transform* target, const glm::vec3& to, double duration);
  // Rotations always turn the shortest way (the target's sign is flipped when that is shorter).
  TweenHandle LocalRotate(Transform* target, const glm::quat& to, double duration);
  TweenHandle LocalRotateEuler(Transform* target, const glm::vec3& degrees, double duration);
  TweenHandle Rotate(Transform* target, const glm::quat& to, double duration);
  TweenHandle RotateEuler(Transform* target, const glm::vec3& degrees, double duration);
  // The sprite's colour alpha.
  TweenHandle Fade(SpriteRenderer* target, float alpha, double duration);
  // A jump in world space from where the object is when the jump starts to `to`: with s the eased
  // progress, x and z go evenly (linear in s) and y = lerp(startY, to.y, s) + 4·power·s·(1−s), one
  // arc `power` high above the straight line, landing exactly on `to`.
  TweenHandle Jump(Transform* target, const glm::vec3& to, float power, double duration);
  SequenceHandle Sequence();

  // Stops every tween and sequence on the target, nested ones included; no callback runs.
  // The GameObject form covers its Transform and every component of it.
  void KillTarget(const Transform* target);
  void KillTarget(const SpriteRenderer* target);
  void KillTarget(const GameObject* target);
  // Puts every tween and sequence on the target at its end at once. With callbacks (the default)
  // their OnComplete runs, as "finish it now" usually means the follow-up must still happen.
  void CompleteTarget(const Transform* target, bool withCallbacks = true);
  void CompleteTarget(const SpriteRenderer* target, bool withCallbacks = true);
  void CompleteTarget(const GameObject* target, bool withCallbacks = true);
  // Every tween and sequence alive now jumps to its end. Without callbacks (the default) neither
  // OnComplete nor any sequence step runs. Ones created by callbacks meanwhile are not included.
  void CompleteAll(bool withCallbacks = false);
  void KillAll();

  // Tweens and sequences alive (waiting or running), nested ones included.
  std::size_t RunningCount() const { return liveCount_; }
  bool IsTweening(const Transform* target) const;
  bool IsTweening(const SpriteRenderer* target) const;
  bool IsTweening(const GameObject* target) const;

  void Tick(FramePhase phase) override;

 private:
  friend class TweenHandle;
  friend class SequenceHandle;

  // What KillTarget and friends look for: a target address, or every target of one object.
  struct Match {
    const void* key = nullptr;
    const GameObject* object = nullptr;
    bool operator()(const Tween& tween) const;
  };

  Tween* Find(std::uint64_t id);
  const Tween* Find(std::uint64_t id) const;
  std::uint64_t IdOf(std::uint32_t slot) const;
  TweenHandle Create(TweenKind kind, Transform* transform, SpriteRenderer* sprite, double duration);
  std::uint32_t Allocate();

  // Elapsed times are sums of frame times; a moment within this margin counts as reached.
  static constexpr double kTimeEpsilon = 1e-7;
  static bool Reached(double time, double moment) { return time + kTimeEpsilon >= moment; }

  void Advance(std::uint32_t slot, double elapsed);
  void AdvanceSequence(std::uint32_t slot);
  bool AdvanceChild(std::uint64_t child, double elapsed);
  void CaptureStart(Tween& tween);
  void Apply(Tween& tween, float s);

  void Complete(std::uint32_t slot, bool withCallbacks);
  void CompleteSequenceSteps(std::uint32_t slot, bool withCallbacks);
  void Kill(std::uint32_t slot);
  void MarkDone(Tween& tween, std::uint32_t slot);
  void Finish(std::uint32_t slot, bool withCallbacks);
  void Walk(const Match& match, const std::function<void(std::uint32_t)>& action);
  bool Any(const Match& match) const;
  void Compact();

  // Handle back-ends.
  bool IsActive(std::uint64_t id) const;
  bool HasStarted(std::uint64_t id) const;
  void SetDelay(std::uint64_t id, double seconds);
  void SetEase(std::uint64_t id, Ease ease);
  void SetSpeed(std::uint64_t id, double factor);
  void SetUnscaled(std::uint64_t id, bool unscaled);
  void SetOnComplete(std::uint64_t id, std::function<void()> callback);
  void CompleteById(std::uint64_t id, bool withCallbacks);
  void KillById(std::uint64_t id);
  void InsertChild(std::uint64_t sequence, double time, std::uint64_t tween, bool append);
  void InsertCallback(std::uint64_t sequence, double time, std::function<void()> callback,
                      bool append);
  void AppendInterval(std::uint64_t sequence, double seconds);
  void SetSequenceTarget(std::uint64_t sequence, Transform* transform, SpriteRenderer* sprite);

  Scene& scene_;
  std::deque<Tween> slots_;  // stable addresses while callbacks add slots
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> running_;   // top-level live slots, in creation order
  std::vector<std::uint32_t> finished_;  // done slots, released after the walk
  std::size_t liveCount_ = 0;
  bool walking_ = false;
};

}  // namespace engine
