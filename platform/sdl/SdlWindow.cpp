/*
 * Wraps an SDL window with its GL context and translates between SDL's events and the app's. Pump
 * drains SDL's queue through Translate, which gathers what happened into one AppEvents in drawable
 * pixels counted from the bottom left. PushMouse and PushBackKey go the other way, putting made-up
 * events on the same queue so that they take the same path as real input. Apart from the
 * destructor, the methods that touch the window expect Open to have succeeded.
 */
#include "platform/sdl/SdlWindow.h"

#include <cstdlib>

#include <SDL.h>

namespace platform {

namespace {

// A variable that is set but empty counts as no display.
bool HasDisplayVariable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both, and again for each attempt with another sample count.
void AskForContext(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

// The context goes before the window it was made for, and the video subsystem last.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlWindow::OpenResult SdlWindow::Open(const WindowOptions& options, std::string* error) {
  if (!HasDisplayVariable()) {
    *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return OpenResult::NoDisplay;
  }
  // Under X servers without GLX for ES (Xvfb with Mesa), only EGL gives an ES 3 context.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return OpenResult::NoDisplay;
  }
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Smooth edges where the driver offers them; a plain context otherwise.
  for (int samples : {4, 0}) {
    // The first attempt asks for 4 samples; the second asks for none, with the multisample buffer
    // switched off as well.
    AskForContext(samples);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
      *error = SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      samples_ = samples;
      break;
    }
    *error = SDL_GetError();
    // The pixel format is fixed when a window is created, so trying without multisampling needs a
    // new window.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_) return context_ ? OpenResult::NoContext : OpenResult::NoDisplay;
  if (!context_) return OpenResult::NoContext;
  SDL_GL_MakeCurrent(window_, context_);
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // The mouse events SDL makes from touches carry SDL_TOUCH_MOUSEID and are dropped in
  // Translate; touches made from the mouse are not wanted at all.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  return OpenResult::Opened;
}

glm::ivec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// Scales by drawable pixels per window point and turns y over; the half aims at the middle of the
// point. With a 540x960 window on a 1080x1920 drawable the scale is 2, so point (0, 0) becomes
// pixel (1, 1919). A window size of 0 is taken as 1 to avoid dividing by zero.
glm::vec2 SdlWindow::FromWindowPoints(int x, int y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  glm::ivec2 d = drawableSize();
  const float sx = static_cast<float>(d.x) / static_cast<float>(ww > 0 ? ww : 1);
  const float sy = static_cast<float>(d.y) / static_cast<float>(wh > 0 ? wh : 1);
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(d.y) - (y + 0.5f) * sy};
}

// Maps SDL's 64-bit finger to a small id that stays the same while the finger is down. The counter
// only goes up, so a finger that lifts and returns gets a new id, and 0 stays with the mouse.
int SdlWindow::FingerId(std::int64_t sdlFinger) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  return fingers_[sdlFinger] = nextFinger_++;
}

AppEvents SdlWindow::Pump() {
  AppEvents events;
  // The size is reported once without waiting for a resize. If a size event is in the same batch,
  // it overwrites this one, so the app sees the latest size.
  if (!reportedSize_) {
    glm::ivec2 d = drawableSize();
    events.screen = ScreenChange{d.x, d.y, std::nullopt};
    reportedSize_ = true;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event, events);
  return events;
}

void SdlWindow::Translate(const SDL_Event& event, AppEvents& events) {
  switch (event.type) {
    case SDL_QUIT:
      events.closeRequested = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        glm::ivec2 d = drawableSize();
        events.screen = ScreenChange{d.x, d.y, std::nullopt};
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // Changes are appended in order, so losing and regaining focus between two pumps still
        // shows as two changes.
        events.focusChanges.push_back(true);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        events.focusChanges.push_back(false);
      } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        events.closeRequested = true;
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SHOWN ||
                 event.window.event == SDL_WINDOWEVENT_RESTORED) {
        // The picture may be gone (uncovered, shown again): drawn anew even at rest.
        events.redraw = true;
      }
      break;
    case SDL_KEYDOWN:
      // Key repeats are ignored, so holding the key down asks to go back once.
      if (!event.key.repeat &&
          (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
        events.back = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Only the left button counts as a touch; a press SDL made from a finger already arrives as
      // a finger event.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
      events.touches.push_back(
          {0, FromWindowPoints(event.button.x, event.button.y),
           mouseDown_ ? engine::TouchPhase::Began : engine::TouchPhase::Ended});
      break;
    case SDL_MOUSEMOTION:
      // Motion counts only while the button is held: a hovering mouse touches nothing.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      events.touches.push_back(
          {0, FromWindowPoints(event.motion.x, event.motion.y), engine::TouchPhase::Moved});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      glm::ivec2 d = drawableSize();
      // SDL gives finger positions as fractions of the window from the top left. On a 1080x1920
      // drawable, (0.25, 0.25) becomes (270, 1440).
      glm::vec2 at{event.tfinger.x * static_cast<float>(d.x),
                   (1.0f - event.tfinger.y) * static_cast<float>(d.y)};
      int id = FingerId(event.tfinger.fingerId);
      engine::TouchPhase phase = event.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                 : event.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                              : engine::TouchPhase::Moved;
      events.touches.push_back({id, at, phase});
      // Forgotten only after its last event has been given the id, so the lift matches the press.
      if (event.type == SDL_FINGERUP) fingers_.erase(event.tfinger.fingerId);
      break;
    }
    default:
      break;
  }
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::PushMouse(glm::vec2 pixels, bool down) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  glm::ivec2 d = drawableSize();
  // Back to window points, top left origin: the inverse of FromWindowPoints.
  const float sx = static_cast<float>(ww) / static_cast<float>(d.x > 0 ? d.x : 1);
  const float sy = static_cast<float>(wh) / static_cast<float>(d.y > 0 ? d.y : 1);
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = SDL_GetWindowID(window_);
  // Any value but SDL_TOUCH_MOUSEID will do; with that one, Translate would drop the event.
  event.button.which = 0;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = static_cast<int>(pixels.x * sx);
  event.button.y = static_cast<int>((static_cast<float>(d.y) - pixels.y) * sy);
  SDL_PushEvent(&event);
}

void SdlWindow::PushBackKey() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = SDL_GetWindowID(window_);
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_ESCAPE;
  event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&event);
}

// Only a request: the size actually granted reaches the app through a size event in a later Pump.
void SdlWindow::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

}  // namespace platform
