#pragma once
// One tween or timed sequence as the TweenManager keeps it. Game code never touches this record;
// it holds a TweenHandle or a SequenceHandle and goes through the manager.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class TweenKind {
  LocalMove,    // transform local position to `toVector`
  Move,         // world position to `toVector`
  MoveX,        // world x to `toVector.x`; y and z are left to whoever else moves them
  Scale,        // local scale to `toVector`
  LocalRotate,  // local rotation to `toRotation`, the shortest way
  Rotate,       // world rotation to `toRotation`, the shortest way
  Fade,         // sprite colour alpha to `toVector.x`
  Jump,         // world position to `toVector` along one arc of height `jumpPower`
  Sequence,     // timed steps, see `steps`
};

enum class TweenState {
  Free,     // slot unused
  Waiting,  // created, its delay not over (the start value is not captured yet)
  Running,  // started: start value captured, moving
  Done,     // completed or killed; the slot is released after the current walk
};

struct Tween {
  // One entry of a sequence's timeline: a callback, or a nested tween, at `time` seconds of the
  // sequence's own time.
  struct Step {
    double time = 0.0;
    std::function<void()> callback;
    std::uint64_t child = 0;  // the nested tween's id; 0 for a callback step
    bool done = false;
  };

  TweenKind kind = TweenKind::LocalMove;
  TweenState state = TweenState::Free;
  std::uint32_t generation = 0;
  std::uint32_t parent = 0;       // slot index + 1 of the sequence this tween is nested in
  std::int64_t createdFrame = 0;  // frames begun before creation; the first step is the next one
  bool unscaled = false;
  Ease ease = Ease::OutQuad;
  double delay = 0.0;
  double duration = 0.0;
  double speed = 1.0;
  double elapsed = 0.0;  // own time since creation, delay included

  // The animated object. Exactly one of these is set, except on an untargeted sequence. A target
  // that reads empty while the tween lives means it was destroyed: the tween is dropped silently.
  Ref<Transform> transform;
  Ref<SpriteRenderer> sprite;
  const GameObject* targetObject = nullptr;  // identity only; never dereferenced

  glm::vec3 fromVector{0.0f};
  glm::vec3 toVector{0.0f};
  glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float jumpPower = 0.0f;

  std::function<void()> onComplete;

  // Sequences only.
  std::vector<Step> steps;
  double sequenceEnd = 0.0;  // the latest step end or interval end inserted so far

  bool IsLive() const { return state == TweenState::Waiting || state == TweenState::Running; }
  bool HasTarget() const { return !transform.IsUnset() || !sprite.IsUnset(); }
  // False when the target was set and has since been destroyed.
  bool TargetAlive() const {
    if (!transform.IsUnset()) return static_cast<bool>(transform);
    if (!sprite.IsUnset()) return static_cast<bool>(sprite);
    return true;
  }
  const void* TargetKey() const {
    if (!transform.IsUnset()) return transform.get();
    if (!sprite.IsUnset()) return sprite.get();
    return nullptr;
  }
};

}  // namespace engine
