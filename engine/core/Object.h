#pragma once
// Scene objects and the references that outlive them.
//
// Every scene object (a GameObject, a Component) carries a life token. A Ref<T> holds the object's
// address together with its token and reads as empty once the object has been destroyed, so code
// can keep references across frames and ask "does it still exist?" instead of holding a raw
// pointer that may dangle. A raw pointer to a scene object must not be kept past the current frame.

#include <memory>

namespace engine {

class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return *alive_; }
  const std::shared_ptr<bool>& lifeToken() const { return alive_; }

 protected:
  // Called by the scene when the destruction takes effect, before the memory is released.
  void MarkDead() { *alive_ = false; }
  friend class Scene;

 private:
  std::shared_ptr<bool> alive_;
};

// A reference to a scene object that becomes empty when the object is destroyed. T needs a
// lifeToken() (every Object has one; a Transform answers its GameObject's).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object) token_ = object->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return token_ && *token_ ? object_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when the reference was never set or was reset (as opposed to set to an object that has
  // since been destroyed).
  bool IsUnset() const { return object_ == nullptr; }
  void Reset() {
    object_ = nullptr;
    token_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* object_ = nullptr;
  std::shared_ptr<bool> token_;
};

}  // namespace engine
