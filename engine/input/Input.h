#pragma once
// Touches and keys. A platform (or a test) queues what happened since the last frame; in the Input
// phase of the next frame it becomes that frame's input, readable by every Update.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};  // screen pixels, origin bottom left
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape };

class InputSystem : public SceneSystem {
 public:
  explicit InputSystem(Scene&) {}
  void QueueTouch(const Touch& touch) { queuedTouches_.push_back(touch); }
  void QueueKeyDown(Key key) { queuedKeys_.push_back(key); }
  // Whether the pointer is over an interface element this frame (set by the interface layer).
  void SetPointerOverUI(bool over) { pointerOverUI_ = over; }

  const std::vector<Touch>& touches() const { return touches_; }
  bool GetKeyDown(Key key) const;
  bool pointerOverUI() const { return pointerOverUI_; }

  void Tick(FramePhase phase) override;

 private:
  std::vector<Touch> queuedTouches_, touches_;
  std::vector<Key> queuedKeys_, keys_;
  bool pointerOverUI_ = false;
};

// Static access for the current scene.
class Input {
 public:
  static const std::vector<Touch>& touches();
  static int touchCount() { return static_cast<int>(touches().size()); }
  static bool GetKeyDown(Key key);
  static bool IsPointerOverUI();
  static InputSystem& System();
};

}  // namespace engine
