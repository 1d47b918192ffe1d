#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context, and its events in the app's terms.
//
// Input: the mouse is finger 0 (press, drag, release); SDL touch fingers get ids from 1 on, and
// the mouse events SDL makes up from them are dropped so a touch counts once. Escape and the
// Android back key are the back key. Positions are drawable pixels with the origin at the bottom
// left, whatever the desktop's scaling.

#include <cstdint>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/app/AppEvents.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

struct WindowOptions {
  std::string title = "Trayfall";
  int width = 540;  // points; a phone-like portrait window
  int height = 960;
  bool vsync = true;
};

class SdlWindow {
 public:
  enum class OpenResult { Opened, NoDisplay, NoContext };

  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window and makes its context current. NoDisplay: there is no display to open a
  // window on; NoContext: a window but no OpenGL ES 3 context. `error` says what SDL answered.
  OpenResult Open(const WindowOptions& options, std::string* error);

  // Everything that happened since the last call. The first call also reports the drawable size.
  AppEvents Pump();
  void Swap();
  glm::ivec2 drawableSize() const;
  int samples() const { return samples_; }

  // A touch at drawable pixels (origin bottom left), queued as the mouse's own events, so it goes
  // the way a player's click goes. Seen by the next Pump.
  void PushMouse(glm::vec2 pixels, bool down);
  void PushBackKey();
  // Asks for a new window size in points.
  void Resize(int width, int height);

 private:
  void Translate(const SDL_Event& event, AppEvents& events);
  glm::vec2 FromWindowPoints(int x, int y) const;
  int FingerId(std::int64_t sdlFinger);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  int samples_ = 0;
  bool reportedSize_ = false;
  bool mouseDown_ = false;
  std::map<std::int64_t, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace platform
