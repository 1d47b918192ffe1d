#pragma once
// Delayed sequences: C++20 coroutines run by the scene's scheduler.
//
//   Co Target::LoadSlots() {
//     co_await WaitUntil([this] { return collectedPlates.size() == n; });
//     ...
//     co_await WaitForSeconds(0.15);
//   }
//   StartCoroutine(LoadSlots());
//
// A sequence belongs to the component that started it. The scheduler owns the coroutine frame:
// it resumes the sequence when its wait is over and destroys a stopped sequence at its suspension
// point without resuming it, so code after a wait never runs for a destroyed owner.
//
// GCC 12 has coroutine bugs: take coroutine parameters by value, never write a coroutine as a
// capturing lambda, and keep co_await out of expressions that also build a capturing lambda.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "engine/schedule/CoroutineCompat.h"

namespace engine {

class Scheduler;

enum class WaitKind {
  None,         // runnable (just started)
  Seconds,      // game time (scaled)
  RealSeconds,  // real time (unscaled)
  EndOfFrame,   // the end of the current frame
  NextFrame,    // the next frame's sequence step
  Condition,    // a predicate, checked once per frame
};

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0.0;               // for Seconds and RealSeconds
  std::int64_t suspendFrame = 0;    // the frame in which the sequence suspended
  std::function<bool()> condition;  // for Condition
};

class Co {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;

    Co get_return_object() { return Co(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Co() = default;
  explicit Co(Handle h) : handle_(h) {}
  Co(Co&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Co& operator=(Co&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = other.handle_;
      other.handle_ = {};
    }
    return *this;
  }
  Co(const Co&) = delete;
  Co& operator=(const Co&) = delete;
  ~Co() {
    if (handle_) handle_.destroy();
  }

  // Hands the frame over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_{};
};

// The awaitables. Each records what the sequence waits for and suspends; the scheduler decides
// when to resume.
struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
};
struct WaitForEndOfFrame {};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};

namespace detail {
// Fills in the wait of the suspending sequence; defined with the scheduler, which knows the clock.
void RecordWait(WaitState& wait, WaitKind kind, double seconds, std::function<bool()> condition);

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Co::Handle h) {
    RecordWait(h.promise().wait, kind, seconds, std::move(condition));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter operator co_await(WaitForSeconds w) {
  return {WaitKind::Seconds, w.seconds, {}};
}
inline detail::WaitAwaiter operator co_await(WaitForSecondsRealtime w) {
  return {WaitKind::RealSeconds, w.seconds, {}};
}
inline detail::WaitAwaiter operator co_await(WaitForEndOfFrame) {
  return {WaitKind::EndOfFrame, 0.0, {}};
}
inline detail::WaitAwaiter operator co_await(NextFrame) { return {WaitKind::NextFrame, 0.0, {}}; }
inline detail::WaitAwaiter operator co_await(WaitUntil w) {
  return {WaitKind::Condition, 0.0, std::move(w.condition)};
}

// Names one started sequence. Empty when default-constructed.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  CoroutineHandle(std::uint64_t id, std::weak_ptr<Scheduler> scheduler)
      : id_(id), scheduler_(std::move(scheduler)) {}
  std::uint64_t id() const { return id_; }
  // True while the sequence has neither finished nor been stopped.
  bool IsRunning() const;
  explicit operator bool() const { return id_ != 0; }

 private:
  std::uint64_t id_ = 0;
  std::weak_ptr<Scheduler> scheduler_;
};

}  // namespace engine
