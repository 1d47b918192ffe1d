/*
 * Runs the life of objects and components from creation through the frames to release. A component
 * gets a serial when added, wakes at once, at the end of a build or when first shown, and starts
 * at the head of a frame before it updates. Hooks can change the lists being walked, so the walks
 * use copies, queues moved out or indexes, and check flags again before a call. Destruction is
 * queued: hooks run first, then life tokens are cleared, and memory goes last.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
Scene* gCurrent = nullptr;
}  // namespace

Scene::Scene() : previous_(gCurrent) { gCurrent = this; }

Scene::~Scene() {
  // DestroyNow leaves dead objects with nothing queued; this flag makes ProcessDestroyed release
  // them anyway instead of returning early.
  tearingDown_ = true;
  // Destroy every root; their hooks run as for any destruction (managers clear their instance).
  std::vector<Ref<GameObject>> roots;
  for (GameObject* o : objects_) {
    if (!o->transform().parent()) roots.emplace_back(o);
  }
  for (auto& root : roots) {
    if (root) DestroyNow(root.get());
  }
  ProcessDestroyed();
  systems_.clear();
  owned_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Scene* Scene::Current() { return gCurrent; }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  owned_.push_back(std::move(object));
  objects_.push_back(raw);
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

GameObject* Scene::Instantiate(const ObjectTemplate& templ, Transform* parent) {
  BuildScope scope(*this);
  return templ(*this, parent);
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
  if (--scene_.buildDepth_ > 0) return;
  // Wake what was built, in creation order; waking may build more.
  while (!scene_.pendingWake_.empty()) {
    // Moved out first: an Awake that instantiates ends its own scope with the depth back at 0, and
    // then drains only what it built.
    auto pending = std::move(scene_.pendingWake_);
    scene_.pendingWake_.clear();
    for (Component* c : pending) {
      if (!c->IsAlive() || c->awoken_) continue;
      if (!c->gameObject_->activeInHierarchy()) continue;  // wakes when first shown
      // Set before the call, so an Awake that hides and shows its own object is not run again.
      // Such an Awake may already have led to OnEnable, hence the enabledCalled_ check after it.
      c->awoken_ = true;
      c->Awake();
      if (c->IsAlive() && c->enabled_ && !c->enabledCalled_ &&
          c->gameObject_->activeInHierarchy()) {
        scene_.Enabled(c);
      }
    }
  }
}

// The frame's update list holds exactly the components that want updates and are shown: their
// OnEnable ran and their OnDisable has not since. So a frame costs nothing for hidden pieces.
void Scene::Enabled(Component* c) {
  c->enabledCalled_ = true;
  if (!c->started_ && !c->startQueued_) {  // starts before its first update
    c->startQueued_ = true;
    pendingStart_.push_back(c);
  }
  if (c->wantsUpdate()) {
    // Kept in creation order, so updates run in the order the components were made.
    auto at = std::lower_bound(
        updatable_.begin(), updatable_.end(), c,
        [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
    // Disabled leaves the entry in place until the next clean-up, so a component shown again may
    // still be listed. With serials 3 and 7 listed, 5 goes in between.
    if (at == updatable_.end() || *at != c)
      updatable_.insert(at, c);  // hidden and shown again in one frame
  }
  c->OnEnable();
}

void Scene::Disabled(Component* c) {
  c->enabledCalled_ = false;
  if (c->wantsUpdate()) updatableDirty_ = true;  // dropped from the list after the frame's walk
  c->OnDisable();
}

void Scene::OnComponentAdded(Component* c) {
  // Given even to a component that stays asleep, so one first shown much later still updates in
  // its creation place.
  c->serial_ = nextSerial_++;
  if (buildDepth_ > 0) {
    pendingWake_.push_back(c);
    return;
  }
  if (!c->gameObject_->activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  if (c->IsAlive() && c->enabled_ && !c->enabledCalled_ && c->gameObject_->activeInHierarchy()) {
    Enabled(c);
  }
}

void Scene::ActivationChanged(GameObject* object, bool wasActive) {
  bool nowActive = object->activeInHierarchy();
  if (wasActive == nowActive) return;
  ++visibilityChanges_;
  // Every object of the subtree whose own flag is set follows the change.
  std::vector<GameObject*> affected;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o != object && !o->activeSelf_) continue;  // keeps its own hidden state
    affected.push_back(o);
    auto& children = o->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back((*it)->gameObject());
  }
  // All are gathered before the first hook, as a hook may add components or hide objects; each one
  // is checked again when its turn comes.
  std::vector<Ref<Component>> components;
  for (GameObject* o : affected) {
    for (auto& c : o->components_) components.emplace_back(c.get());
  }
  for (auto& ref : components) {
    Component* c = ref.get();
    if (!c) continue;
    if (nowActive) {
      if (!c->gameObject_->activeInHierarchy()) continue;
      if (!c->awoken_ && buildDepth_ == 0) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->IsAlive() && c->awoken_ && c->enabled_ && !c->enabledCalled_ &&
          c->gameObject_->activeInHierarchy()) {
        Enabled(c);
      }
    } else if (c->enabledCalled_) {
      Disabled(c);
    }
  }
}

void Scene::Destroy(GameObject* object) {
  if (!object || !object->IsAlive() || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  // A child may be queued beside its parent: if the parent goes first, the child's Ref reads
  // empty; if the child does, it is already dead and detached.
  destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  componentDestroyQueue_.emplace_back(component);
}

double Scene::FrameInterval() const {
  return clock_.targetFrameRate > 0 ? 1.0 / clock_.targetFrameRate : 1.0 / 60.0;
}

void Scene::Step(double realSeconds) {
  clock_.unscaledDeltaTime = realSeconds;
  // With a timeScale of 0.5, a real step of 0.02 gives 0.01 of game time; at 0 game time stands
  // still while the phases still run.
  clock_.deltaTime = realSeconds * clock_.timeScale;
  clock_.unscaledTime += realSeconds;
  clock_.time += clock_.deltaTime;
  ++clock_.frameCount;

  RunStarts();
  TickSystems(FramePhase::Input);
  RunUpdates();
  TickSystems(FramePhase::Tweens);
  TickSystems(FramePhase::Sequences);
  TickSystems(FramePhase::EndOfFrame);
  ProcessDestroyed();
}

void Scene::Advance(double seconds) {
  const double interval = FrameInterval();
  double remaining = seconds;
  // At 10 frames a second, 0.25 seconds run as steps of 0.1, 0.1 and 0.05. The threshold keeps a
  // rounding remainder from adding a tiny extra frame.
  while (remaining > 1e-9) {
    double dt = std::min(interval, remaining);
    Step(dt);
    remaining -= dt;
  }
}

void Scene::RunStarts() {
  if (pendingStart_.empty()) return;
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (Component* c : pending) {
    if (!c->IsAlive() || c->started_) continue;
    // Lowered even when Start is skipped below, or Enabled would not queue the component again.
    c->startQueued_ = false;
    if (!c->enabledCalled_) continue;  // hidden again before its frame: queued when next shown
    c->started_ = true;
    c->Start();
  }
  // Components shown by a Start wait in pendingStart_ for the next frame.
}

void Scene::RunUpdates() {
  // Walk a copy: an update may show or hide components (changing the list) or make new ones.
  updateWalk_ = updatable_;
  for (Component* c : updateWalk_) {
    // An earlier update may have hidden this one, and a component first shown after RunStarts has
    // not started, so it waits a frame.
    if (c->IsAlive() && c->enabledCalled_ && c->started_) c->Update();
  }
  updateWalk_.clear();
  if (updatableDirty_) {
    std::erase_if(updatable_, [](Component* c) { return !c->IsAlive() || !c->enabledCalled_; });
    updatableDirty_ = false;
  }
}

void Scene::TickSystems(FramePhase phase) {
  // By index, with the size read again each time: a system added by a tick may move the vector,
  // and is itself ticked in this same phase.
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    auto system = systems_[i].system;  // a tick may create another system
    system->Tick(phase);
  }
}

// Order matters: OnDisable, then OnDestroy for what has woken, then the systems, and the token
// last, so a Ref to the component still resolves inside its hooks.
void Scene::DestroyComponentNow(Component* c) {
  if (!c->IsAlive()) return;
  if (c->enabledCalled_) {
    Disabled(c);
  }
  if (c->awoken_) c->OnDestroy();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnComponentDestroyed(c);
  c->MarkDead();
}

void Scene::DestroyNow(GameObject* root) {
  if (!root->IsAlive()) return;
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    o->destroyRequested_ = true;
    auto& children = o->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back((*it)->gameObject());
  }
  // The whole subtree is disabled before this pass runs its first OnDestroy; DestroyComponentNow
  // then disables only what a hook has enabled since.
  for (GameObject* o : subtree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabledCalled_) {
        Disabled(c);
      }
    }
  }
  for (GameObject* o : subtree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      DestroyComponentNow(o->components_[i].get());
  }
  for (GameObject* o : subtree) o->MarkDead();
  root->transform().DetachFromParent();
}

void Scene::ProcessDestroyed() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty() && !tearingDown_)
    return;  // flat per frame
  // Hooks may ask for more destruction, so the queues are drained again until both stay empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components) {
      if (Component* c = ref.get()) DestroyComponentNow(c);
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objects) {
      if (GameObject* o = ref.get()) DestroyNow(o);
    }
  }

  // Release what died. Raw lists are compacted first, while the memory is still there.
  auto dead = [](auto* p) { return !p->IsAlive(); };
  std::erase_if(objects_, dead);
  std::erase_if(updatable_, dead);
  std::erase_if(pendingStart_, dead);
  std::erase_if(pendingWake_, dead);
  std::vector<std::unique_ptr<Component>> deadComponents;
  for (auto& o : owned_) {
    if (!o->IsAlive()) continue;
    auto& list = o->components_;
    for (auto& c : list) {
      if (!c->IsAlive()) deadComponents.push_back(std::move(c));
    }
    std::erase_if(list, [](const std::unique_ptr<Component>& c) { return !c; });
  }
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  for (auto& o : owned_) {
    if (!o->IsAlive()) deadObjects.push_back(std::move(o));
  }
  std::erase_if(owned_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  // Destructors run only now, when the scene's own lists no longer point at the dead; single
  // components go before objects.
  deadComponents.clear();
  deadObjects.clear();
}

GameObject* Scene::Find(const std::string& name) const {
  for (GameObject* o : objects_) {
    if (o->name == name && o->activeInHierarchy()) return o;
  }
  return nullptr;
}

// These accessors need a live scene: Current() is null when none exists.
double Time::time() { return Scene::Current()->clock().time; }
double Time::unscaledTime() { return Scene::Current()->clock().unscaledTime; }
double Time::deltaTime() { return Scene::Current()->clock().deltaTime; }
double Time::unscaledDeltaTime() { return Scene::Current()->clock().unscaledDeltaTime; }
double Time::timeScale() { return Scene::Current()->clock().timeScale; }
void Time::SetTimeScale(double scale) { Scene::Current()->clock().timeScale = scale; }
std::int64_t Time::frameCount() { return Scene::Current()->clock().frameCount; }
int Time::targetFrameRate() { return Scene::Current()->clock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Scene::Current()->clock().targetFrameRate = fps; }

// Goes to the object's own scene, whether or not it is the current one.
void Destroy(GameObject* object) {
  if (object) object->scene().Destroy(object);
}
void Destroy(Component* component) {
  if (component && component->gameObject()) component->gameObject()->scene().Destroy(component);
}

}  // namespace engine
