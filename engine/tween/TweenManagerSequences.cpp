/*
 * Builds sequences and plays them on the manager's ordinary slots. The insert calls add steps
 * sorted by time and push sequenceEnd outwards; AdvanceSequence then runs each due step and hands
 * nested tweens their own time through Advance. CompleteSequenceSteps jumps through what is left
 * in the same order. Callbacks can change the sequence at any step, so the loops work by index and
 * look the record up again.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

// Sequences: steps in time order, nested tweens and callbacks, driven and completed step by step.

namespace engine {

SequenceHandle TweenManager::Sequence() {
  // The duration stays 0 and is not used for timing; a sequence ends by sequenceEnd and its steps.
  TweenHandle handle = Create(TweenKind::Sequence, nullptr, nullptr, 0.0);
  return SequenceHandle(handle.id(), weak_from_this());
}

void TweenManager::AdvanceSequence(std::uint32_t slot) {
  // Taken once, so every step in this pass is measured against the same moment.
  const double local = slots_[slot].elapsed - slots_[slot].delay;
  // Steps are kept in time order. Callbacks may kill, complete or extend this very sequence, so
  // the record is re-read after each one and no reference is kept across a call.
  for (std::size_t i = 0;; ++i) {
    Tween& s = slots_[slot];
    if (!s.IsLive() || i >= s.steps.size()) break;
    Tween::Step& step = s.steps[i];
    if (step.done) continue;
    // Steps are sorted, so the first one not yet due ends the search.
    if (!Reached(local, step.time)) break;
    if (step.child != 0) {
      const std::uint64_t child = step.child;
      // At local 1.25 a tween placed at 1.0 stands at 0.25 of its own time, its delay included.
      const double childTime = local - step.time;
      if (!AdvanceChild(child, childTime)) {
        Tween& again = slots_[slot];
        // The child's callback may have inserted a step and shifted the list. If index i now holds
        // something else, the mark waits for the next pass, when AdvanceChild returns false again.
        if (i < again.steps.size() && again.steps[i].child == child) again.steps[i].done = true;
      }
    } else {
      // Marked before the call, so a callback that completes this sequence does not run itself
      // again. The function is moved out because inserting steps may reallocate the vector that
      // held it.
      step.done = true;
      std::function<void()> callback = std::move(step.callback);
      if (callback) callback();
    }
  }
  Tween& s = slots_[slot];
  if (!s.IsLive() || !Reached(local, s.sequenceEnd)) return;
  // Reaching the end time is not enough: a nested tween may have been given a longer delay after
  // joining, or a callback may have inserted a step behind the loop. Such steps get their turn
  // next frame.
  for (const Tween::Step& step : s.steps) {
    if (!step.done) return;
  }
  Finish(slot, true);
}

// Drives a nested tween; false once it has ended (or was killed, or lost its target).
bool TweenManager::AdvanceChild(std::uint64_t child, double elapsed) {
  Tween* t = Find(child);
  if (!t || !t->IsLive()) return false;
  const std::uint32_t slot = static_cast<std::uint32_t>((child & 0xffffffffu) - 1);
  // The time is set directly, so a nested tween's own speed and unscaled settings play no part.
  Advance(slot, elapsed);
  t = Find(child);
  return t && t->IsLive();
}

void TweenManager::CompleteSequenceSteps(std::uint32_t slot, bool withCallbacks) {
  for (std::size_t i = 0;; ++i) {
    Tween& s = slots_[slot];
    if (!s.IsLive() || i >= s.steps.size()) return;
    Tween::Step& step = s.steps[i];
    if (step.done) continue;
    // Set before anything runs, for the same reentrancy reason as in AdvanceSequence. Without
    // callbacks, a callback step is just marked and skipped.
    step.done = true;
    if (step.child != 0) {
      const std::uint64_t child = step.child;
      if (Tween* c = Find(child); c && c->IsLive()) {
        // Going in time order means that when two nested tweens set the same value, the later step
        // has the last word.
        Complete(static_cast<std::uint32_t>((child & 0xffffffffu) - 1), withCallbacks);
      }
    } else if (withCallbacks) {
      std::function<void()> callback = std::move(step.callback);
      if (callback) callback();
    }
  }
}

// ---- sequences -------------------------------------------------------------------------------

namespace {
// After every step at the same time or earlier, so equal times keep insertion order.
void InsertStep(Tween& sequence, Tween::Step step) {
  // Needs the list already sorted. With steps at 0, 1 and 2, a new one at 1 goes between the old 1
  // and the 2.
  auto at = std::upper_bound(sequence.steps.begin(), sequence.steps.end(), step.time,
                             [](double time, const Tween::Step& s) { return time < s.time; });
  sequence.steps.insert(at, std::move(step));
}
}  // namespace

void TweenManager::InsertChild(std::uint64_t sequence, double time, std::uint64_t tween,
                               bool append) {
  Tween* s = Find(sequence);
  Tween* t = Find(tween);
  if (!s || !s->IsLive() || s->kind != TweenKind::Sequence) return;
  // A tween that has begun or belongs elsewhere would be driven from two timelines.
  if (!t || t->state != TweenState::Waiting || t->elapsed > 0.0 || t->parent != 0 ||
      t->kind == TweenKind::Sequence) {
    Log::Warning("tween: only a fresh tween, not started nor nested, can join a sequence");
    return;
  }
  Tween::Step step;
  step.time = append ? s->sequenceEnd : std::max(0.0, time);
  step.child = tween;
  // The low half of the id is already slot + 1, the form parent uses. From here on Tick and Walk
  // treat the tween as nested.
  t->parent = static_cast<std::uint32_t>(sequence & 0xffffffffu);
  // A tween at 1.0 with delay 0.5 and duration 2 moves the end to at least 3.5. An earlier,
  // shorter one leaves it alone.
  s->sequenceEnd = std::max(s->sequenceEnd, step.time + t->delay + t->duration);
  InsertStep(*s, std::move(step));
}

void TweenManager::InsertCallback(std::uint64_t sequence, double time,
                                  std::function<void()> callback, bool append) {
  Tween* s = Find(sequence);
  if (!s || !s->IsLive() || s->kind != TweenKind::Sequence) return;
  Tween::Step step;
  // An appended callback lands exactly on the current end, after any steps already at that time.
  step.time = append ? s->sequenceEnd : std::max(0.0, time);
  step.callback = std::move(callback);
  s->sequenceEnd = std::max(s->sequenceEnd, step.time);
  InsertStep(*s, std::move(step));
}

void TweenManager::AppendInterval(std::uint64_t sequence, double seconds) {
  Tween* s = Find(sequence);
  // Adds no step, only time: an end of 2.0 plus 0.5 makes the next appended step start at 2.5, or
  // keeps the sequence alive until then.
  if (s && s->IsLive() && s->kind == TweenKind::Sequence) s->sequenceEnd += std::max(0.0, seconds);
}

void TweenManager::SetSequenceTarget(std::uint64_t sequence, Transform* transform,
                                     SpriteRenderer* sprite) {
  Tween* s = Find(sequence);
  if (!s || !s->IsLive() || s->kind != TweenKind::Sequence) return;
  s->transform = transform;
  s->sprite = sprite;
  // The transform wins when both are given, as in TargetKey. The target moves nothing here; it
  // lets the sequence be found by target and dropped when that target is destroyed.
  s->targetObject = transform ? static_cast<const GameObject*>(transform->gameObject())
                    : sprite  ? sprite->gameObject()
                              : nullptr;
}

}  // namespace engine
