/*
 * Turns the touches and keys queued since the last frame into the current frame's input, and gives
 * static callers access to the current scene's copy.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

bool InputSystem::GetKeyDown(Key key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void InputSystem::Tick(FramePhase phase) {
  if (phase != FramePhase::Input) return;
  touches_ = std::move(queuedTouches_);
  // A moved-from vector has no guaranteed contents, so clearing it keeps old touches from
  // returning next frame.
  queuedTouches_.clear();
  keys_ = std::move(queuedKeys_);
  queuedKeys_.clear();
}

InputSystem& Input::System() { return Scene::Current()->GetSystem<InputSystem>(); }
const std::vector<Touch>& Input::touches() { return System().touches(); }
bool Input::GetKeyDown(Key key) { return System().GetKeyDown(key); }
bool Input::IsPointerOverUI() { return System().pointerOverUI(); }

}  // namespace engine
