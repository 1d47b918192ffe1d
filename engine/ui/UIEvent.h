#pragma once
// The callbacks of an interface control (a button's onClick, a toggle's onValueChanged).
// Invoke calls the listeners present when it starts, so a listener may add or remove listeners
// (itself included) safely; removed ones that have not run yet are skipped.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  void RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Entry& e) { return e.id == id; }),
                     listeners_.end());
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    const auto snapshot = listeners_;
    for (const Entry& e : snapshot) {
      if (!Contains(e.id)) continue;
      (*e.call)(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> call;  // shared so a listener survives its own removal mid-call
  };
  bool Contains(int id) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Entry& e) { return e.id == id; });
  }

  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
