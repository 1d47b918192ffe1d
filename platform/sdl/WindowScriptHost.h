#pragma once
// A script played in the real window: every frame is pumped, stepped by one 60th of a second,
// drawn and presented; a tap is the mouse's own press and release at the stack's position, queued
// in SDL's event queue; a screenshot is the frame on screen written as PNG.

#include <optional>
#include <string>

#include "platform/app/App.h"
#include "platform/script/ScriptHost.h"
#include "platform/script/ScriptRunner.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {

class WindowScriptHost : public ScriptHost {
 public:
  WindowScriptHost(SdlWindow& window, App& app) : window_(window), app_(app) {}

  // Plays the whole script; throws ScriptError for a line that cannot be run.
  void Play(const Script& script);

  engine::Scene& scene() override { return app_.scene(); }
  game::GameSceneRefs& refs() override { return app_.refs(); }
  bool SetScreen(const ScreenSetUp& screen, std::string* problem) override;
  void RunFirstFrame() override { Frame(); }
  void Frame() override;
  double frameInterval() const override { return 1.0 / 60.0; }
  void Touch(int finger, glm::vec2 screen, engine::TouchPhase phase) override;
  void BackKey() override { window_.PushBackKey(); }
  bool SetClock(const engine::LocalDateTime& at, std::string* problem) override;
  bool Screenshot(const std::string& path, std::string* problem) override;
  bool QuitRequested() const override { return app_.quitRequested(); }
  std::string notePrefix() const override { return "script"; }

 private:
  SdlWindow& window_;
  App& app_;
  ScriptRunner runner_{*this};
  std::optional<engine::Rect> safeArea_;
};

// The pixels of the bound framebuffer, top row first, RGBA8.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);

}  // namespace platform
