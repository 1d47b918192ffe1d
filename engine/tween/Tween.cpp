/*
 * Runs tweens from creation to removal and offers the shorthands that build them. A shorthand
 * gives TweenManager::Create a begin function that reads the start value and an apply function
 * that writes the value for a given share; the two work on shared data. Tick passes the states to
 * Advance, which waits out the delay, calls begin once, then apply until the end. Ending or
 * killing a tween only marks its state done; Compact removes it after the walk, so callbacks may
 * create, complete or kill tweens while states are being visited.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Frame times are sums of small steps; an end that is due within this margin is due.
constexpr double kEpsilon = 1e-7;

// Counts the walks over the states that are on the call stack. The destructor lowers the count on
// every way out, including an exception; a count left too high would stop Tick from ever
// compacting again.
struct WalkGuard {
  int& depth;
  explicit WalkGuard(int& d) : depth(d) { ++depth; }
  ~WalkGuard() { --depth; }
};

// A quaternion and its negation are the same rotation, but a negative dot product means the blend
// would take the long way round. Flipping the end gives the short arc: from (1, 0, 0, 0) to (-1,
// 0, 0, 0) becomes no turn at all.
glm::quat Shortest(const glm::quat& from, const glm::quat& to) {
  return glm::dot(from, to) < 0.0f ? -to : to;
}

}  // namespace

// --- handle ------------------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
  auto manager = manager_.lock();
  auto* state = manager ? manager->Find(id_) : nullptr;
  // A finished state can still be found until the next Compact, so done has to be checked as well.
  return state && !state->done;
}

// Runs the body with the state in scope, only while the tween is live, and returns the handle
// either way. The locked pointer keeps the manager alive until the body has ended.
#define TF_WITH_STATE(body)                                   \
  if (auto manager = manager_.lock()) {                       \
    if (auto* state = manager->Find(id_); state && !state->done) { \
      body;                                                   \
    }                                                         \
  }                                                           \
  return *this

TweenHandle& TweenHandle::SetDelay(float seconds) { TF_WITH_STATE(state->delay = std::max(0.0f, seconds)); }
TweenHandle& TweenHandle::SetEase(Ease ease) { TF_WITH_STATE(state->ease = ease); }
TweenHandle& TweenHandle::SetSpeed(float speed) { TF_WITH_STATE(state->speed = std::max(0.0f, speed)); }
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) { TF_WITH_STATE(state->unscaled = unscaledTime); }
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  TF_WITH_STATE(state->onComplete = std::move(callback));
}
// Stretches the duration when the step lies beyond it, so the end is not reached before the step
// is due: steps at 0.2 and 0.5 on an empty sequence make it 0.5 long.
TweenHandle& TweenHandle::InsertCallback(float time, std::function<void()> callback) {
  TF_WITH_STATE({
    double t = std::max(0.0f, time);
    state->steps.push_back({t, std::move(callback)});
    // Steps at equal times keep their insertion order.
    std::stable_sort(state->steps.begin(), state->steps.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    state->duration = std::max(state->duration, t);
  });
}
TweenHandle& TweenHandle::AppendInterval(float seconds) { TF_WITH_STATE(state->duration += std::max(0.0f, seconds)); }

#undef TF_WITH_STATE

void TweenHandle::Complete() {
  if (auto manager = manager_.lock()) {
    if (auto* state = manager->Find(id_)) manager->Complete(*state, true);
  }
}

void TweenHandle::Kill() {
  if (auto manager = manager_.lock()) {
    if (auto* state = manager->Find(id_)) manager->Kill(*state);
  }
}

// --- manager -----------------------------------------------------------------------------------

TweenHandle TweenManager::Create(const void* key, std::shared_ptr<bool> targetToken, float duration,
                                 std::function<void()> begin, std::function<void(float)> apply) {
  // Each state has its own allocation, so references held by Advance or Complete stay valid when a
  // callback creates a tween and the vector grows.
  auto state = std::make_unique<State>();
  state->id = nextId_++;
  state->key = key;
  state->token = std::move(targetToken);
  // Tick skips a state until the frame count has passed this value, so a new tween does not
  // advance in the frame that made it.
  state->createdFrame = scene_.clock().frameCount;
  state->duration = std::max(0.0f, duration);
  state->begin = std::move(begin);
  state->apply = std::move(apply);
  std::uint64_t id = state->id;
  states_.push_back(std::move(state));
  return TweenHandle(id, scene_.GetSystemShared<TweenManager>());
}

TweenHandle TweenManager::CreateSequence() {
  TweenHandle handle = Create(nullptr, nullptr, 0.0f, nullptr, nullptr);
  // A sequence has no life token, which Advance and Complete would take for a destroyed target;
  // the flag exempts it and must be set before either sees the state.
  Find(handle.id())->sequence = true;
  return handle;
}

TweenManager::State* TweenManager::Find(std::uint64_t id) {
  // Ids grow with creation order, so the states are sorted by id.
  auto it = std::lower_bound(states_.begin(), states_.end(), id,
                             [](const std::unique_ptr<State>& s, std::uint64_t v) { return s->id < v; });
  return it != states_.end() && (*it)->id == id ? it->get() : nullptr;
}

void TweenManager::Tick(FramePhase phase) {
  if (phase != FramePhase::Tweens) return;
  {
    // The inner scope ends the guard before the count is tested below; otherwise it could not be 0
    // there and nothing would be removed.
    WalkGuard guard(walking_);
    const std::size_t count = states_.size();  // created during the walk: next frame
    // Walks by index because a callback may add states, which would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
      State& state = *states_[i];
      if (state.done || state.createdFrame >= scene_.clock().frameCount) continue;
      Advance(state);
    }
  }
  // A Tick reached from inside another walk leaves the removal to a later one, since the outer
  // walk still refers to its states.
  if (walking_ == 0) Compact();
}

void TweenManager::Advance(State& state) {
  if (!state.sequence && !(state.token && *state.token)) {
    state.done = true;  // the target is gone: drop silently
    return;
  }
  const Clock& clock = scene_.clock();
  // Speed scales the time before the delay is counted, so it shortens or stretches the delay too.
  double dt = (state.unscaled ? clock.unscaledDeltaTime : clock.deltaTime) * state.speed;
  if (!state.started) {
    state.delayElapsed += dt;
    if (state.delayElapsed + kEpsilon < state.delay) return;
    // With a delay of 0.1 and frames of 0.016, six frames (0.096) wait; the seventh reaches 0.112,
    // starts the tween and carries 0.012 into it.
    dt = state.delayElapsed - state.delay;  // what is left of this frame after the delay
    state.started = true;
    // The start value is read only now, so changes made to the target during the delay are
    // respected.
    if (state.begin) state.begin();
    if (state.done) return;
  }
  state.elapsed += dt;
  const bool finished = state.elapsed + kEpsilon >= state.duration;
  if (state.sequence) {
    FireSteps(state, finished ? state.duration : state.elapsed);
    if (state.done) return;
  } else if (state.apply) {
    // A zero duration must not reach the division. The finishing frame passes a plain 1, so no
    // rounding in the curve can keep the target off its end value.
    float t = finished || state.duration <= 0.0 ? 1.0f : static_cast<float>(state.elapsed / state.duration);
    state.apply(finished ? 1.0f : Evaluate(state.ease, t));
  }
  if (finished && !state.done) {
    // Marked before the callback runs, so the tween already reads as inactive there and completing
    // it again does nothing. The callback is moved to a local and cannot be run a second time from
    // the state.
    state.done = true;
    if (state.onComplete) {
      auto callback = std::move(state.onComplete);
      callback();
    }
  }
}

void TweenManager::FireSteps(State& state, double upTo) {
  // A step may complete or kill the sequence; stop as soon as it is done.
  for (std::size_t i = 0; i < state.steps.size() && !state.done; ++i) {
    auto& step = state.steps[i];
    if (step.fired || step.time > upTo + kEpsilon) continue;
    // Set before the call, so a step that completes its own sequence is not run again by the
    // nested walk.
    step.fired = true;
    if (step.callback) {
      // Works on a copy because the callback may insert steps, which can move or reorder the
      // vector and leave step referring to something else.
      auto callback = step.callback;
      callback();
    }
  }
}

void TweenManager::Complete(State& state, bool withCallbacks) {
  if (state.done) return;
  if (!state.sequence && !(state.token && *state.token)) {
    state.done = true;
    return;
  }
  if (!state.started) {
    // A tween completed during its delay has no start value yet; begin supplies it before apply
    // uses it.
    state.started = true;
    if (state.begin) state.begin();
  }
  state.elapsed = state.duration;
  if (state.sequence) {
    // Without callbacks the steps are skipped for good, since the state is marked done below.
    if (withCallbacks) FireSteps(state, state.duration);
  } else if (state.apply) {
    state.apply(1.0f);
  }
  // A step may have completed or killed this sequence meanwhile; going on would treat it as ended
  // twice.
  if (state.done) return;
  state.done = true;
  if (withCallbacks && state.onComplete) {
    auto callback = std::move(state.onComplete);
    callback();
  }
}

// Leaves the state in place, because the call may come from a callback of the very tween that
// Advance is working on.
void TweenManager::Kill(State& state) { state.done = true; }

// Matches on the key pointer given at creation and returns how many live tweens were stopped. No
// callback runs here, so no guard is needed.
int TweenManager::KillTarget(const void* key) {
  int n = 0;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    State& s = *states_[i];
    if (!s.done && !s.sequence && s.key == key) {
      s.done = true;
      ++n;
    }
  }
  return n;
}

int TweenManager::CompleteTarget(const void* key, bool withCallbacks) {
  int n = 0;
  WalkGuard guard(walking_);
  // The size is read anew on each pass, so tweens that callbacks add for the same key are
  // completed by this call too, unlike in Tick.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    State& s = *states_[i];
    if (!s.done && !s.sequence && s.key == key) {
      Complete(s, withCallbacks);
      ++n;
    }
  }
  return n;
}

bool TweenManager::IsTweening(const void* key) const {
  return std::any_of(states_.begin(), states_.end(),
                     [&](const auto& s) { return !s->done && !s->sequence && s->key == key; });
}

void TweenManager::CompleteAll(bool withCallbacks) {
  WalkGuard guard(walking_);
  // Takes in sequences as well, which CompleteTarget leaves out; states already done return at
  // once.
  for (std::size_t i = 0; i < states_.size(); ++i) Complete(*states_[i], withCallbacks);
}

int TweenManager::RunningCount() const {
  return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->done; }));
}

// Destroys the states, so it must not run while a walk still refers to one. The order of the rest
// is kept, as the binary search in Find needs.
void TweenManager::Compact() {
  std::erase_if(states_, [](const std::unique_ptr<State>& s) { return s->done; });
}

// --- the current scene's tweens ------------------------------------------------------------------

TweenManager& Tweens::Manager() { return Scene::Current()->GetSystem<TweenManager>(); }

namespace {

// The target serves as the key for later lookups and its token tells when it is destroyed. It is
// dereferenced here, so it must not be null.
template <class Begin, class Apply>
TweenHandle MakeTween(Transform* target, float duration, Begin begin, Apply apply) {
  return Tweens::Manager().Create(target, target->lifeToken(), duration, begin, apply);
}

// Held through a shared_ptr so that begin and apply see the same from. The raw target is used only
// after the manager has checked the life token.
struct Vec3Tween {
  Transform* target;
  glm::vec3 from{0.0f};
  glm::vec3 to;
};

}  // namespace

TweenHandle Tweens::Move(Transform* target, glm::vec3 to, float duration) {
  auto data = std::make_shared<Vec3Tween>(Vec3Tween{target, {}, to});
  return MakeTween(
      target, duration, [data] { data->from = data->target->position(); },
      [data](float s) { data->target->SetPosition(glm::mix(data->from, data->to, s)); });
}

TweenHandle Tweens::LocalMove(Transform* target, glm::vec3 to, float duration) {
  auto data = std::make_shared<Vec3Tween>(Vec3Tween{target, {}, to});
  return MakeTween(
      target, duration, [data] { data->from = data->target->localPosition(); },
      [data](float s) { data->target->SetLocalPosition(glm::mix(data->from, data->to, s)); });
}

TweenHandle Tweens::MoveX(Transform* target, float x, float duration) {
  auto data = std::make_shared<Vec3Tween>(Vec3Tween{target, {}, glm::vec3(x, 0, 0)});
  return MakeTween(
      target, duration, [data] { data->from = data->target->position(); },
      [data](float s) {
        // Reads the position anew each time and replaces only x, so y and z stay free for other
        // movers. From 2 to 6 at s = 0.25, x is 3.
        glm::vec3 p = data->target->position();
        p.x = data->from.x + (data->to.x - data->from.x) * s;
        data->target->SetPosition(p);
      });
}

TweenHandle Tweens::Scale(Transform* target, glm::vec3 to, float duration) {
  auto data = std::make_shared<Vec3Tween>(Vec3Tween{target, {}, to});
  return MakeTween(
      target, duration, [data] { data->from = data->target->localScale(); },
      [data](float s) { data->target->SetLocalScale(glm::mix(data->from, data->to, s)); });
}

namespace {
struct QuatTween {
  Transform* target;
  glm::quat from{1, 0, 0, 0};
  glm::quat to;
};
}  // namespace

TweenHandle Tweens::LocalRotate(Transform* target, glm::quat to, float duration) {
  auto data = std::make_shared<QuatTween>(QuatTween{target, {}, to});
  return MakeTween(
      target, duration,
      [data] {
        data->from = data->target->localRotation();
        // The shorter way depends on the start rotation, so it can be chosen only once the tween
        // begins.
        data->to = Shortest(data->from, data->to);
      },
      [data](float s) { data->target->SetLocalRotation(glm::normalize(glm::slerp(data->from, data->to, s))); });
}

TweenHandle Tweens::Rotate(Transform* target, glm::quat to, float duration) {
  auto data = std::make_shared<QuatTween>(QuatTween{target, {}, to});
  return MakeTween(
      target, duration,
      [data] {
        data->from = data->target->rotation();
        data->to = Shortest(data->from, data->to);
      },
      [data](float s) { data->target->SetRotation(glm::normalize(glm::slerp(data->from, data->to, s))); });
}

TweenHandle Tweens::Jump(Transform* target, glm::vec3 to, float power, float duration) {
  auto data = std::make_shared<Vec3Tween>(Vec3Tween{target, {}, to});
  return MakeTween(
      target, duration, [data] { data->from = data->target->position(); },
      [data, power](float s) {
        glm::vec3 p = glm::mix(data->from, data->to, s);
        // A parabola that is 0 at both ends and peaks at power halfway: with power 2, s = 0.25
        // adds 1.5 and s = 0.5 adds 2.
        p.y += 4.0f * power * s * (1.0f - s);
        // From s = 1 on the target sits exactly on its destination, so an overshooting ease does
        // not carry it past or below.
        data->target->SetPosition(s >= 1.0f ? data->to : p);
      });
}

// Keyed by the renderer, not its Transform, so the Transform overloads of KillTarget and
// CompleteTarget do not reach a fade. Only alpha is written; the colour stays free to change.
TweenHandle Tweens::Fade(SpriteRenderer* target, float alpha, float duration) {
  auto from = std::make_shared<float>(0.0f);
  return Manager().Create(
      target, target->lifeToken(), duration, [target, from] { *from = target->color.w; },
      [target, from, alpha](float s) { target->color.w = *from + (alpha - *from) * s; });
}

TweenHandle Tweens::Sequence() { return Manager().CreateSequence(); }

int Tweens::KillTarget(Transform* target) { return Manager().KillTarget(target); }
int Tweens::CompleteTarget(Transform* target, bool withCallbacks) {
  return Manager().CompleteTarget(target, withCallbacks);
}
int Tweens::KillTarget(SpriteRenderer* target) { return Manager().KillTarget(target); }
int Tweens::CompleteTarget(SpriteRenderer* target, bool withCallbacks) {
  return Manager().CompleteTarget(target, withCallbacks);
}
bool Tweens::IsTweening(const Transform* target) { return Manager().IsTweening(target); }
void Tweens::CompleteAll(bool withCallbacks) { Manager().CompleteAll(withCallbacks); }
int Tweens::RunningCount() { return Manager().RunningCount(); }

}  // namespace engine
