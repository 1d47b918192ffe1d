/*
 * Carries out script steps against a live window and the app. Play() gives the script to the
 * runner, which was built on this object and drives it through the ScriptHost overrides. Frame()
 * passes one batch of window events through the app, and a safe area set by SetScreen() waits in a
 * member until a frame can deliver it.
 */
#include "platform/sdl/WindowScriptHost.h"

#include <filesystem>

#include "platform/gl/GlApi.h"
#include "platform/gl/native/OffscreenContext.h"

namespace platform {

void WindowScriptHost::Play(const Script& script) {
  std::size_t next = runner_.RunSetUp(script);
  runner_.RunFrom(script, next);
  runner_.EnsureStarted();
}

bool WindowScriptHost::SetScreen(const ScreenSetUp& screen, std::string*) {
  window_.Resize(screen.width, screen.height);
  safeArea_ = screen.safeArea;
  return true;
}

void WindowScriptHost::Frame() {
  AppEvents events = window_.Pump();
  // Only a batch that carries screen data can take the override; in other frames the stored area
  // stays unused but is kept.
  if (events.screen && safeArea_) events.screen->safeArea = safeArea_;
  glm::ivec2 size = window_.drawableSize();
  app_.Frame(events, frameInterval(), size.x, size.y);
  window_.Swap();
  runner_.AfterFrame();
}

void WindowScriptHost::Touch(int, glm::vec2 screen, engine::TouchPhase phase) {
  // The runner only lifts where it pressed; a drag in between is not part of the language.
  if (phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Ended)
    window_.PushMouse(screen, phase == engine::TouchPhase::Began);
}

bool WindowScriptHost::SetClock(const engine::LocalDateTime&, std::string* problem) {
  *problem = "the window runs on the machine's clock; set it in the simulator";
  return false;
}

std::vector<std::uint8_t> ReadFramebuffer(int width, int height) {
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  // Rows must be packed without padding to fit the buffer: at width 3 a row is 12 bytes, which an
  // alignment of 8 would stretch to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first, so with height 3, output row 0 comes from source row 2.
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                topDown.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  return topDown;
}

bool WindowScriptHost::Screenshot(const std::string& path, std::string* problem) {
  // The state on screen drawn once more into the back buffer, which is what the last swap showed.
  glm::ivec2 size = window_.drawableSize();
  app_.Redraw(size.x, size.y);
  std::vector<std::uint8_t> pixels = ReadFramebuffer(size.x, size.y);
  std::error_code ignored;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent to create. Folder errors are dropped here, leaving the PNG
  // write to report failure.
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  if (!gl::WritePng(path, size.x, size.y, pixels)) {
    *problem = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace platform
