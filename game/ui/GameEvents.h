#pragma once
// The game's event hub: the moments of a level's life (started, completed, won, lost, reset, a
// replay asked for) announced to whoever listens, without the announcer knowing who that is.
//
// Every event is a list of object-and-method subscriptions, reachable statically:
//
//   GameEvents::ActionStartGame.Subscribe(this, &InputManager::ResetTouchData);     // in Awake
//   GameEvents::ActionStartGame.Unsubscribe(this, &InputManager::ResetTouchData);   // in OnDestroy
//   GameEvents::FireEventStartGameAction();
//
// A fire calls the subscribers in subscription order, synchronously, each once per subscription.
// It calls the list as it was when the fire began: a subscriber that subscribes or unsubscribes
// during a fire changes the next fire, not this one. Subscribing and unsubscribing during a fire
// swap in a new list rather than editing the one a running fire walks (outside a fire they edit
// the list in place), so nested fires (a subscriber firing another event, or the same one) are
// safe and run to completion before the outer fire goes on.
// Everything runs on the main thread, so nothing is locked.
//
// Because of the snapshot, an object must stay alive until the fires that could reach it are over:
// scene objects do, since their destruction (and unsubscription) takes effect at the end of the
// frame.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

class GameEvents;

// One event of the hub, carrying Args to its subscribers.
template <class... Args>
class GameEvent {
 public:
  explicit GameEvent(const char* name) : name_(name) {}
  GameEvent(const GameEvent&) = delete;
  GameEvent& operator=(const GameEvent&) = delete;

  const char* name() const { return name_; }

  // Adds a subscription; the same pair subscribed twice runs twice per fire. The method may be one
  // that T inherits.
  template <class T, class C>
  void Subscribe(T* object, void (C::*method)(Args...)) {
    static_assert(std::is_convertible_v<T*, C*>, "the method must belong to the object's class");
    Editable().push_back(std::make_shared<const MethodCallback<C>>(object, method));
  }

  // Removes the earliest subscription of exactly this object and method; does nothing when there
  // is none.
  template <class T, class C>
  void Unsubscribe(T* object, void (C::*method)(Args...)) {
    static_assert(std::is_convertible_v<T*, C*>, "the method must belong to the object's class");
    C* target = object;
    for (std::size_t i = 0; i < list_->size(); ++i) {
      auto* callback = dynamic_cast<const MethodCallback<C>*>((*list_)[i].get());
      if (callback && callback->object == target && callback->method == method) {
        List& list = Editable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  std::size_t SubscriberCount() const { return list_->size(); }

 private:
  friend class GameEvents;

  struct Callback {
    virtual ~Callback() = default;
    virtual void Call(Args... args) const = 0;
  };
  template <class T>
  struct MethodCallback final : Callback {
    MethodCallback(T* o, void (T::*m)(Args...)) : object(o), method(m) {}
    void Call(Args... args) const override { (object->*method)(args...); }
    T* object;
    void (T::*method)(Args...);
  };
  using List = std::vector<std::shared_ptr<const Callback>>;

  void Fire(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;  // a change during the fire copies (Editable)
    for (const auto& callback : *snapshot) callback->Call(args...);
  }
  void Clear() { list_ = std::make_shared<List>(); }

  // The list to change. A running fire holds its own reference to the current list, so while one
  // does the change goes to a copy and that fire keeps walking what it began with; otherwise no
  // one else sees the list and it is changed in place, which keeps a board of n subscribers from
  // costing n copies of the list to build or to clear.
  List& Editable() {
    if (list_.use_count() > 1) list_ = std::make_shared<List>(*list_);
    return *list_;
  }

  const char* name_;
  std::shared_ptr<List> list_ = std::make_shared<List>();
};

class GameEvents {
 public:
  GameEvents() = delete;

  static inline GameEvent<> ActionStartGame{"ActionStartGame"};
  static inline GameEvent<> ActionRestartGame{"ActionRestartGame"};
  static inline GameEvent<> ActionGameComplete{"ActionGameComplete"};
  static inline GameEvent<> ActionGameReset{"ActionGameReset"};
  static inline GameEvent<> ActionGameWin{"ActionGameWin"};
  static inline GameEvent<> ActionGameLose{"ActionGameLose"};
  static inline GameEvent<> ActionResumeGame{"ActionResumeGame"};
  // The last five are declared for completeness; nothing fires or subscribes to them yet.
  static inline GameEvent<> ActionPauseGame{"ActionPauseGame"};
  static inline GameEvent<bool> ActionSetVolumeBGM{"ActionSetVolumeBGM"};
  static inline GameEvent<bool> ActionSetVolumeSFX{"ActionSetVolumeSFX"};
  static inline GameEvent<bool> ActionSetVolumeHaptic{"ActionSetVolumeHaptic"};
  static inline GameEvent<> ActionSaveData{"ActionSaveData"};

  static void FireEventStartGameAction();
  static void FireEventRestartGameAction();
  static void FireEventGameCompleteAction();
  static void FireEvenGameResetAction();  // the name lacks a "t"; callers use it as it is
  static void FireEventGameWinAction();
  static void FireEventGameLoseAction();
  static void FireEventResumeGameAction();
  static void FireEventPauseGameAction();
  static void FireEventSetBGMVolume(bool _isOn);
  static void FireEventSetSFXVolume(bool _isOn);
  static void FireEventSetHapticVolume(bool _isOn);
  static void FireEventSaveDataAction();

  // Called with the event's name (and its argument, for the bool events) at the start of every
  // fire, subscribers or not; for tracing (the simulator prints it). Empty: no observer.
  using FireObserver =
      std::function<void(std::string_view eventName, std::optional<bool> argument)>;
  static void SetFireObserver(FireObserver observer);

  // Drops every subscription and the observer, so each test starts from an empty hub.
  static void ClearAllForTests();

 private:
  static void Notify(const char* name, std::optional<bool> argument);
  static void FireNamed(const GameEvent<>& event);
  static void FireNamed(const GameEvent<bool>& event, bool value);
};

}  // namespace game
