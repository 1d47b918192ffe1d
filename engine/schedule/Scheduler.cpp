/*
 * Steps the coroutines of one scene and owns their frames. Start runs a sequence up to its first
 * wait, RecordWait stores in the promise what it waits for, and Tick resumes it once that wait is
 * over. A finished or stopped sequence loses its frame at once, but its entry stays in the list as
 * a dead slot until Compact removes it. Compact may run only while no walk is in progress, which
 * the walking_ counter tracks.
 */
#include "engine/schedule/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Counts by scope, so the depth also drops when Resume rethrows a sequence's exception. It is a
// counter because a Start can nest inside a Tick.
struct WalkGuard {
  int& depth;
  explicit WalkGuard(int& d) : depth(d) { ++depth; }
  ~WalkGuard() { --depth; }
};
// Frame times are sums of small steps; a wait that is due within this margin is due.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

namespace detail {
void RecordWait(WaitState& wait, WaitKind kind, double seconds, std::function<bool()> condition) {
  Scene* scene = Scene::Current();
  const Clock empty{};
  const Clock& clock = scene ? scene->clock() : empty;
  wait.kind = kind;
  wait.suspendFrame = clock.frameCount;
  wait.condition = std::move(condition);
  // The deadline is absolute: a wait of 0.15 begun at time 2.0 is due at 2.15.
  if (kind == WaitKind::Seconds) wait.until = clock.time + seconds;
  if (kind == WaitKind::RealSeconds) wait.until = clock.unscaledTime + seconds;
}
}  // namespace detail

bool CoroutineHandle::IsRunning() const {
  auto scheduler = scheduler_.lock();
  return scheduler && scheduler->IsRunning(id_);
}

Scheduler::~Scheduler() {
  for (auto& entry : entries_) {
    if (entry->handle) entry->handle.destroy();
  }
}

CoroutineHandle Scheduler::Start(Component* owner, Co sequence) {
  Co::Handle handle = sequence.Release();
  if (!handle) return {};
  auto entry = std::make_unique<Entry>();
  // Ids begin at 1, which leaves 0 for the empty CoroutineHandle.
  entry->id = nextId_++;
  entry->owner = owner;
  entry->handle = handle;
  // The list holds pointers, so this reference survives the list growing when the first run starts
  // more sequences.
  Entry& ref = *entry;
  std::uint64_t id = entry->id;
  entries_.push_back(std::move(entry));
  {
    WalkGuard guard(walking_);  // the first run may start more sequences
    Resume(ref);
  }
  // Inside a Tick the counter is still above 0 here; erasing then would shift the indexes of the
  // outer walk.
  if (walking_ == 0) Compact();
  return CoroutineHandle(id, scene_.GetSystemShared<Scheduler>());
}

void Scheduler::Resume(Entry& entry) {
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  // The promise lives in the frame, so the exception must be copied out before Finish destroys it.
  auto error = entry.handle.promise().error;
  if (entry.handle.done() || entry.stopRequested) Finish(entry);
  if (error) std::rethrow_exception(error);
}

void Scheduler::Finish(Entry& entry) {
  if (!entry.handle) return;
  entry.handle.destroy();
  // The cleared handle marks the slot as dead for every walk and for Compact.
  entry.handle = {};
}

void Scheduler::Stop(std::uint64_t id) {
  for (auto& entry : entries_) {
    if (entry->id != id || !entry->handle) continue;
    // Only a suspended coroutine may be destroyed, so a running one is flagged and Resume finishes
    // it.
    if (entry->running) {
      entry->stopRequested = true;  // it stops itself; destroy once it has suspended
    } else {
      Finish(*entry);
    }
    return;
  }
}

void Scheduler::StopAll(const Component* owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.owner == owner && entry.handle) Stop(entry.id);
  }
}

bool Scheduler::IsRunning(std::uint64_t id) const {
  for (auto& entry : entries_) {
    if (entry->id == id) return entry->handle && !entry->stopRequested;
  }
  return false;
}

std::size_t Scheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](auto& e) { return e->handle && !e->stopRequested; }));
}

std::size_t Scheduler::RunningCount(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](auto& e) {
    return e->owner == owner && e->handle && !e->stopRequested;
  }));
}

bool Scheduler::Due(const Entry& entry) const {
  const WaitState& wait = entry.handle.promise().wait;
  const Clock& clock = scene_.clock();
  if (clock.frameCount <= wait.suspendFrame) return false;
  switch (wait.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      // Ten steps of 0.1 add up to 0.9999999999999999, so without the margin a wait of 1.0 would
      // last one frame longer.
      return clock.time + kTimeEpsilon >= wait.until;
    case WaitKind::RealSeconds:
      return clock.unscaledTime + kTimeEpsilon >= wait.until;
    case WaitKind::Condition:
      return !wait.condition || wait.condition();
    case WaitKind::EndOfFrame:
      return false;
  }
  return false;
}

void Scheduler::Tick(FramePhase phase) {
  if (phase != FramePhase::Sequences && phase != FramePhase::EndOfFrame) return;
  {
    WalkGuard guard(walking_);
    if (phase == FramePhase::Sequences) {
      // The size is read again on each pass, so sequences started during the walk are reached too;
      // Due turns them down because they suspended in this frame.
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (!entry.handle || entry.running) continue;
        if (Due(entry)) Resume(entry);
      }
    } else {
      // Only the sequences waiting when the phase begins; one that waits for the end of the frame
      // again from here is resumed at the end of the next frame.
      std::vector<std::uint64_t> due;
      for (auto& entry : entries_) {
        if (entry->handle && !entry->running &&
            entry->handle.promise().wait.kind == WaitKind::EndOfFrame) {
          due.push_back(entry->id);
        }
      }
      // Ids are looked up afresh, so a sequence stopped by an earlier one in this list is skipped.
      for (std::uint64_t id : due) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
          Entry& entry = *entries_[i];
          if (entry.id == id && entry.handle && !entry.running) Resume(entry);
        }
      }
    }
  }
  if (walking_ == 0) Compact();
}

void Scheduler::OnComponentDestroyed(Component* component) { StopAll(component); }

void Scheduler::Compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const std::unique_ptr<Entry>& e) { return !e->handle; }),
                 entries_.end());
}

}  // namespace engine
