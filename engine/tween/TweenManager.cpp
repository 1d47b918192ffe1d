/*
 * Keeps tweens in numbered slots and moves them through creation, stepping, ending and release.
 * Create fills a slot and lists it in running_; Tick hands each due top-level entry its new time
 * through Advance, which captures the start, applies a value or drives a sequence. Completion,
 * killing and a lost target all lead to MarkDone, which only queues the slot; Compact frees it at
 * the end of Tick. Until then a finished record can still be found by id, so code that needs a
 * live tween must check IsLive as well.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool TweenManager::Match::operator()(const Tween& tween) const {
  if (!tween.HasTarget() || !tween.TargetAlive()) return false;
  // An address is compared for identity only. The aliveness check above has to come first, because
  // targetObject is a bare pointer that outlives its object and could equal the address of a newer
  // one.
  if (key) return tween.TargetKey() == key;
  return object && tween.targetObject == object;
}

// ---- slots and ids -------------------------------------------------------------------------
// An id is the slot's generation in the high half and slot + 1 in the low half, so a handle to a
// released slot never reaches the tween that reuses it.

std::uint64_t TweenManager::IdOf(std::uint32_t slot) const {
  // The + 1 keeps the low half above zero, so 0 can mean "no tween", as it does in Step::child.
  // Slot 4 at generation 2 gives 0x0000000200000005.
  return (static_cast<std::uint64_t>(slots_[slot].generation) << 32) | (slot + 1u);
}

Tween* TweenManager::Find(std::uint64_t id) {
  return const_cast<Tween*>(static_cast<const TweenManager*>(this)->Find(id));
}

const Tween* TweenManager::Find(std::uint64_t id) const {
  std::uint64_t low = id & 0xffffffffu;
  if (low == 0 || low > slots_.size()) return nullptr;
  const Tween& tween = slots_[static_cast<std::size_t>(low - 1)];
  // A Done tween still passes here, since its generation changes only in Compact.
  if (tween.state == TweenState::Free || tween.generation != (id >> 32)) return nullptr;
  return &tween;
}

// Takes the most recently freed slot before growing the deque. The slot stays Free until the
// caller sets its state.
std::uint32_t TweenManager::Allocate() {
  if (!freeSlots_.empty()) {
    std::uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
  }
  slots_.emplace_back();
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

TweenHandle TweenManager::Create(TweenKind kind, Transform* transform, SpriteRenderer* sprite,
                                 double duration) {
  // A sequence may live without a target because its steps do the work; the other kinds would have
  // nothing to read or write.
  if (kind != TweenKind::Sequence && !transform && !sprite) {
    Log::Warning("tween: no target given; the tween is not created");
    return {};
  }
  std::uint32_t slot = Allocate();
  Tween& tween = slots_[slot];
  tween.kind = kind;
  tween.state = TweenState::Waiting;
  // Tick skips the tween while this is not below the frame count: created at count 10, it takes
  // its first step at 11.
  tween.createdFrame = scene_.clock().frameCount;
  tween.duration = std::max(0.0, duration);
  if (transform) {
    tween.transform = transform;
    tween.targetObject = transform->gameObject();
  }
  if (sprite) {
    tween.sprite = sprite;
    tween.targetObject = sprite->gameObject();
  }
  // Every new tween is listed as top-level, even one about to join a sequence; Compact takes it
  // off the list once its parent is set.
  running_.push_back(slot);
  ++liveCount_;
  return TweenHandle(IdOf(slot), weak_from_this());
}

// ---- the frame -------------------------------------------------------------------------------

void TweenManager::Tick(FramePhase phase) {
  if (phase != FramePhase::Tweens) return;
  const Clock& clock = scene_.clock();
  walking_ = true;
  // Entries appended during the walk were created this frame: they wait for the next one.
  const std::size_t count = running_.size();
  // An index survives callbacks that create tweens, where push_back may reallocate running_ and
  // invalidate an iterator.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = running_[i];
    Tween& t = slots_[slot];
    // Skips entries killed earlier in this walk, nested tweens, which their sequence drives, and
    // tweens created this frame.
    if (!t.IsLive() || t.parent != 0 || t.createdFrame >= clock.frameCount) continue;
    const double dt = (t.unscaled ? clock.unscaledDeltaTime : clock.deltaTime) * t.speed;
    // Advance takes a position in time, not a step, so a sequence can place a nested tween by the
    // same route. With dt 0.02 at speed 2, elapsed grows by 0.04.
    Advance(slot, t.elapsed + dt);
  }
  walking_ = false;
  Compact();
}

// Puts the tween at `elapsed` seconds of its own time (delay included).
void TweenManager::Advance(std::uint32_t slot, double elapsed) {
  Tween& t = slots_[slot];
  if (!t.TargetAlive()) {
    MarkDone(t, slot);  // dropped silently
    return;
  }
  t.elapsed = elapsed;
  if (!Reached(t.elapsed, t.delay)) return;
  // Happens once, as CaptureStart moves the state to Running.
  if (t.state == TweenState::Waiting) CaptureStart(t);
  if (t.kind == TweenKind::Sequence) {
    AdvanceSequence(slot);
    return;
  }
  // Time beyond the delay counts at once: elapsed 0.75 with delay 0.5 and duration 1 gives active
  // 0.25, a quarter of the way.
  const double active = t.elapsed - t.delay;
  if (Reached(active, t.duration)) {
    // The end value is set before Finish, so the callback sees the target in its final place. A
    // duration of 0 ends here and does not reach the division below.
    Apply(t, 1.0f);
    Finish(slot, true);
    return;
  }
  Apply(t, EaseValue(t.ease, static_cast<float>(active / t.duration)));
}

// ---- ending ----------------------------------------------------------------------------------

void TweenManager::MarkDone(Tween& t, std::uint32_t slot) {
  // Keeps liveCount_ and finished_ right when a tween is ended twice, for example by its own
  // callback.
  if (!t.IsLive()) return;
  t.state = TweenState::Done;
  --liveCount_;
  finished_.push_back(slot);
  // Nested tweens end with their sequence.
  if (t.kind == TweenKind::Sequence) {
    // The recursion goes one level deep, because InsertChild refuses sequences as children.
    // Children end without their OnComplete.
    for (std::size_t i = 0; i < slots_[slot].steps.size(); ++i) {
      const std::uint64_t child = slots_[slot].steps[i].child;
      if (Tween* c = child ? Find(child) : nullptr) {
        MarkDone(*c, static_cast<std::uint32_t>((child & 0xffffffffu) - 1));
      }
    }
  }
}

void TweenManager::Finish(std::uint32_t slot, bool withCallbacks) {
  Tween& t = slots_[slot];
  if (!t.IsLive()) return;
  // The callback is moved to a local so it stays intact whatever it does to this record. A
  // moved-from std::function has an unspecified value, hence the explicit reset.
  std::function<void()> callback = std::move(t.onComplete);
  t.onComplete = nullptr;
  MarkDone(t, slot);
  // Runs after MarkDone, so a callback that kills or completes its own tween finds it ended and
  // changes nothing.
  if (withCallbacks && callback) callback();
}

void TweenManager::Kill(std::uint32_t slot) {
  Tween& t = slots_[slot];
  // Dropping the callback first means nothing is left to call. Killing a nested tween does not end
  // its sequence, which marks the step done when it next reaches it.
  t.onComplete = nullptr;
  MarkDone(t, slot);
}

void TweenManager::Complete(std::uint32_t slot, bool withCallbacks) {
  Tween& t = slots_[slot];
  if (!t.IsLive()) return;
  if (!t.TargetAlive()) {
    MarkDone(t, slot);
    return;
  }
  if (t.state == TweenState::Waiting) CaptureStart(t);
  if (t.kind == TweenKind::Sequence) {
    // Steps finish before the sequence's own OnComplete. If one of their callbacks kills the
    // sequence, Finish below finds it ended and does nothing.
    CompleteSequenceSteps(slot, withCallbacks);
  } else {
    Apply(t, 1.0f);
  }
  Finish(slot, withCallbacks);
}

// Releases what ended. Only between walks, so no walk meets a reused slot.
void TweenManager::Compact() {
  // Ended and newly nested slots leave the list here; the others keep their creation order. An
  // ended slot left in would be listed twice after reuse.
  std::erase_if(running_, [this](std::uint32_t slot) {
    const Tween& t = slots_[slot];
    return !t.IsLive() || t.parent != 0;
  });
  for (std::uint32_t slot : finished_) {
    Tween& t = slots_[slot];
    if (t.state != TweenState::Done) continue;
    // The generation must survive the reset, one higher, or old handles would match the slot's
    // next tween.
    const std::uint32_t generation = t.generation + 1;
    t = Tween{};
    t.generation = generation;
    freeSlots_.push_back(slot);
  }
  finished_.clear();
}

// ---- by target ---------------------------------------------------------------------------------

// Calls `action` on every live tween the match selects, top-level ones in creation order, and on
// the matching nested tweens of sequences that are not selected themselves.
void TweenManager::Walk(const Match& match, const std::function<void(std::uint32_t)>& action) {
  // The count is fixed first, so tweens that callbacks create are not acted on.
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = running_[i];
    if (!slots_[slot].IsLive() || slots_[slot].parent != 0) continue;
    if (match(slots_[slot])) {
      // Killing or completing a sequence already covers its nested tweens, so they are not visited
      // separately.
      action(slot);
      continue;
    }
    if (slots_[slot].kind != TweenKind::Sequence) continue;
    for (std::size_t k = 0; k < slots_[slot].steps.size(); ++k) {
      const std::uint64_t child = slots_[slot].steps[k].child;
      // The child may have ended and been released frames ago; its outdated id then finds nothing.
      const Tween* c = child ? Find(child) : nullptr;
      if (c && c->IsLive() && match(*c))
        action(static_cast<std::uint32_t>((child & 0xffffffffu) - 1));
    }
  }
}

// Unlike Walk, this may look at a freshly nested tween twice, which cannot change a yes or no.
bool TweenManager::Any(const Match& match) const {
  for (std::uint32_t slot : running_) {
    const Tween& t = slots_[slot];
    if (!t.IsLive()) continue;
    if (match(t)) return true;
    for (const Tween::Step& step : t.steps) {
      const Tween* c = step.child ? Find(step.child) : nullptr;
      if (c && c->IsLive() && match(*c)) return true;
    }
  }
  return false;
}

void TweenManager::KillTarget(const Transform* target) {
  if (target) Walk({target, nullptr}, [this](std::uint32_t slot) { Kill(slot); });
}
void TweenManager::KillTarget(const SpriteRenderer* target) {
  if (target) Walk({target, nullptr}, [this](std::uint32_t slot) { Kill(slot); });
}
void TweenManager::KillTarget(const GameObject* target) {
  if (target) Walk({nullptr, target}, [this](std::uint32_t slot) { Kill(slot); });
}

void TweenManager::CompleteTarget(const Transform* target, bool withCallbacks) {
  if (target) Walk({target, nullptr}, [&](std::uint32_t slot) { Complete(slot, withCallbacks); });
}
void TweenManager::CompleteTarget(const SpriteRenderer* target, bool withCallbacks) {
  if (target) Walk({target, nullptr}, [&](std::uint32_t slot) { Complete(slot, withCallbacks); });
}
void TweenManager::CompleteTarget(const GameObject* target, bool withCallbacks) {
  if (target) Walk({nullptr, target}, [&](std::uint32_t slot) { Complete(slot, withCallbacks); });
}

// Goes without a Match, so sequences with no target are included too.
void TweenManager::CompleteAll(bool withCallbacks) {
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = running_[i];
    if (slots_[slot].IsLive() && slots_[slot].parent == 0) Complete(slot, withCallbacks);
  }
}

void TweenManager::KillAll() {
  const std::size_t count = running_.size();
  // May meet ended or nested slots; MarkDone ignores repeats. Nested tweens no longer listed end
  // with their sequence.
  for (std::size_t i = 0; i < count; ++i) Kill(running_[i]);
}

bool TweenManager::IsTweening(const Transform* target) const {
  return target && Any({target, nullptr});
}
bool TweenManager::IsTweening(const SpriteRenderer* target) const {
  return target && Any({target, nullptr});
}
bool TweenManager::IsTweening(const GameObject* target) const {
  return target && Any({nullptr, target});
}

// ---- handle back-ends --------------------------------------------------------------------------

bool TweenManager::IsActive(std::uint64_t id) const {
  const Tween* t = Find(id);
  // A tween with a destroyed target counts as inactive at once, though RunningCount includes it
  // until it is dropped.
  return t && t->IsLive() && t->TargetAlive();
}

bool TweenManager::HasStarted(std::uint64_t id) const {
  const Tween* t = Find(id);
  return t && t->state == TweenState::Running && t->TargetAlive();
}

void TweenManager::SetDelay(std::uint64_t id, double seconds) {
  // Once the start value is captured the delay is over, so later changes are ignored.
  if (Tween* t = Find(id); t && t->state == TweenState::Waiting) t->delay = std::max(0.0, seconds);
}

void TweenManager::SetEase(std::uint64_t id, Ease ease) {
  if (Tween* t = Find(id)) t->ease = ease;
}

void TweenManager::SetSpeed(std::uint64_t id, double factor) {
  // Factor 0 freezes the tween where it is but keeps it alive; negative factors count as 0, so
  // time never runs backwards.
  if (Tween* t = Find(id)) t->speed = std::max(0.0, factor);
}

void TweenManager::SetUnscaled(std::uint64_t id, bool unscaled) {
  if (Tween* t = Find(id)) t->unscaled = unscaled;
}

void TweenManager::SetOnComplete(std::uint64_t id, std::function<void()> callback) {
  if (Tween* t = Find(id); t && t->IsLive()) t->onComplete = std::move(callback);
}

void TweenManager::CompleteById(std::uint64_t id, bool withCallbacks) {
  if (Tween* t = Find(id); t && t->IsLive()) {
    Complete(static_cast<std::uint32_t>((id & 0xffffffffu) - 1), withCallbacks);
  }
}

void TweenManager::KillById(std::uint64_t id) {
  if (Tween* t = Find(id); t && t->IsLive())
    Kill(static_cast<std::uint32_t>((id & 0xffffffffu) - 1));
}

}  // namespace engine
