#pragma once
// What a program gives the script runner: its running game and its own ways of feeding it. The
// simulator implements it on a fixed clock; the window feeds touches through its event queue and
// draws every frame it runs.

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/render/Rect.h"
#include "engine/services/LocalDateTime.h"
#include "platform/script/Script.h"

namespace engine {
class Scene;
}
namespace game {
struct GameSceneRefs;
}

namespace platform {

// The screen a script's `screen` line asks for, before the game's first frame.
struct ScreenSetUp {
  int width = 0;  // drawable pixels
  int height = 0;
  std::optional<engine::Rect> safeArea;  // none: the whole screen
};

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // The game as it runs. Valid once the runner has asked for the start.
  virtual engine::Scene& scene() = 0;
  virtual game::GameSceneRefs& refs() = 0;

  // The screen the game starts on (a script's `screen` line, before the first frame). False with
  // `problem` set when this program cannot honour it.
  virtual bool SetScreen(const ScreenSetUp& screen, std::string* problem) = 0;
  // Runs the game's first frame; called once, before the first action that needs the game.
  virtual void RunFirstFrame() = 0;
  // One frame, as the program runs its frames (the window also draws and presents it).
  virtual void Frame() = 0;
  virtual double frameInterval() const = 0;

  // A finger at screen pixels (origin bottom left) through the program's own input path; the
  // game sees it in the next frame.
  virtual void Touch(int finger, glm::vec2 screen, engine::TouchPhase phase) = 0;
  // The back key, seen by the game in the next frame.
  virtual void BackKey() = 0;
  // Sets the local clock the game reads. False with `problem` set when the program uses the real
  // clock.
  virtual bool SetClock(const engine::LocalDateTime& at, std::string* problem) = 0;
  // Writes the frame as the player sees it to `path` (PNG). False with `problem` set when it
  // cannot (a program that draws nothing, a file that cannot be written).
  virtual bool Screenshot(const std::string& path, std::string* problem) = 0;
  // Whether the game has asked to quit (the run ends after that frame).
  virtual bool QuitRequested() const = 0;

  // What the runner's own warnings start with ("sim", "script").
  virtual std::string notePrefix() const = 0;

  // Observers: an action is about to run / has run (the simulator reports them).
  virtual void ActionStarting(const ScriptAction&) {}
  virtual void ActionDone(const ScriptAction&) {}
};

}  // namespace platform
