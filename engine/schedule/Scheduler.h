#pragma once
// Runs the delayed sequences of one scene (see Coroutine.h for the waits).
//
// Seconds, next-frame and condition waits are looked at in the Sequences phase of each frame,
// from the frame after the one in which the sequence suspended; end-of-frame waits are resumed in
// the EndOfFrame phase of the same frame. A sequence started during a frame runs at once up to its
// first wait. The walk is by index and re-reads each entry, so a sequence may start or stop others.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/schedule/Coroutine.h"

namespace engine {

class Scheduler : public SceneSystem {
 public:
  explicit Scheduler(Scene& scene) : scene_(scene) {}
  ~Scheduler() override;

  CoroutineHandle Start(Component* owner, Co sequence);
  void Stop(std::uint64_t id);
  void StopAll(const Component* owner);
  bool IsRunning(std::uint64_t id) const;
  // Sequences not yet finished or stopped (all owners).
  std::size_t RunningCount() const;
  std::size_t RunningCount(const Component* owner) const;

  void Tick(FramePhase phase) override;
  void OnComponentDestroyed(Component* component) override;

 private:
  struct Entry {
    std::uint64_t id;
    Component* owner;
    Co::Handle handle;
    bool running = false;
    bool stopRequested = false;
  };

  void Resume(Entry& entry);
  void Finish(Entry& entry);
  bool Due(const Entry& entry) const;
  void Compact();

  Scene& scene_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  int walking_ = 0;
};

}  // namespace engine
