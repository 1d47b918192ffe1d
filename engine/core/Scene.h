#pragma once
// The scene: every GameObject, the frame loop and the clock.
//
// One scene is current at a time (the last one constructed and not yet destroyed); the engine's
// static entry points (Time, Input, Physics, tweens) act on it. A frame, Step(), runs in this
// order:
//   1. the clock advances (game time scaled by timeScale, real time unscaled);
//   2. Start on components created since the last frame;
//   3. the Input phase: the touches and keys queued for this frame become current;
//   4. Update on every active component that wants it, in creation order;
//   5. the Tweens phase; 6. the Sequences phase (waits on seconds, next frame, conditions);
//   7. the EndOfFrame phase (end-of-frame waits), then the destructions asked for during the frame.
// Anything created during a frame gets its first Start, tween step or wait check in the next one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

enum class FramePhase { Input, Tweens, Sequences, EndOfFrame };

// A per-scene service that takes part in the frame loop (scheduler, tweens, input, physics).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void Tick(FramePhase phase) { (void)phase; }
  // Called when a component's destruction takes effect, before its memory goes.
  virtual void OnComponentDestroyed(Component* component) { (void)component; }
};

struct Clock {
  double time = 0.0;               // game time, scaled
  double unscaledTime = 0.0;       // real time
  double deltaTime = 0.0;          // game time of the current frame
  double unscaledDeltaTime = 0.0;  // real time of the current frame
  double timeScale = 1.0;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;  // -1: the platform's default
};

// An object template: builds a hierarchy under `parent` and returns its root. Creation hooks run
// when the whole template has been built.
using ObjectTemplate = std::function<GameObject*(Scene& scene, Transform* parent)>;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Current();

  // A new empty object. Created outside a BuildScope, its components wake as they are added.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Builds a template under `parent`, then runs the creation hooks of what it built.
  GameObject* Instantiate(const ObjectTemplate& templ, Transform* parent = nullptr);

  // While a BuildScope lives, new components wait; when the outermost scope ends, Awake and
  // OnEnable run on everything built, in creation order. Used to author whole scenes in code.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };

  // Destruction is asked at once and takes effect at the end of the frame, children included.
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // One frame of `realSeconds` of real time.
  void Step(double realSeconds);
  // Frames of 1 / fps seconds until `seconds` of real time have passed (fps: the target frame
  // rate, or 60 when none is set).
  void Advance(double seconds);
  double FrameInterval() const;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Every object, in creation order (destroyed ones are gone).
  const std::vector<GameObject*>& objects() const { return objects_; }
  GameObject* Find(const std::string& name) const;
  // How many times an object has been shown or hidden (in the hierarchy) since the scene was
  // made: a front-end that draws only when the picture changes compares it between frames.
  std::uint64_t visibilityChanges() const { return visibilityChanges_; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* o : objects_) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  // The scene's system of type S, created on first use.
  template <class S>
  S& GetSystem() {
    auto key = std::type_index(typeid(S));
    for (auto& entry : systems_) {
      if (entry.type == key) return static_cast<S&>(*entry.system);
    }
    auto system = std::make_shared<S>(*this);
    S& ref = *system;
    systems_.push_back({key, std::move(system)});
    return ref;
  }
  template <class S>
  std::shared_ptr<S> GetSystemShared() {
    GetSystem<S>();
    auto key = std::type_index(typeid(S));
    for (auto& entry : systems_) {
      if (entry.type == key) return std::static_pointer_cast<S>(entry.system);
    }
    return nullptr;
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  struct SystemEntry {
    std::type_index type;
    std::shared_ptr<SceneSystem> system;
  };

  void OnComponentAdded(Component* component);
  void Enabled(Component* component);
  void Disabled(Component* component);
  void Wake(GameObject* object);
  void RunStarts();
  void RunUpdates();
  void TickSystems(FramePhase phase);
  void ProcessDestroyed();
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void ActivationChanged(GameObject* object, bool wasActive);

  Clock clock_;
  std::vector<GameObject*> objects_;
  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<Component*> updatable_;  // shown components that want updates, creation order
  std::vector<Component*> updateWalk_;
  bool updatableDirty_ = false;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t visibilityChanges_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingWake_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<SystemEntry> systems_;
  int buildDepth_ = 0;
  bool tearingDown_ = false;
  Scene* previous_ = nullptr;
};

// Static access to the current scene's clock.
class Time {
 public:
  static double time();
  static double unscaledTime();
  static double deltaTime();
  static double unscaledDeltaTime();
  static double timeScale();
  static void SetTimeScale(double scale);
  static std::int64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

// Shorthands for the current scene.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace engine
