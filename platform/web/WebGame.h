#pragma once
// The game in the page: the shared frame loop (platform::App) fed from the page's canvas, touches,
// back and visibility, drawing through WebGL 2, saving to localStorage, sounding through
// emscripten's OpenAL. The browser calls Frame() once per animation frame.
//
// One per page. Init() does everything that can fail and shows what failed in the page itself.

#include <emscripten/html5_webgl.h>

#include <memory>

#include "platform/app/App.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/gl/GlPasses.h"
#include "platform/script/StackBook.h"
#include "platform/storage/web/LocalStorageKeyValueStore.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebPage.h"

namespace game {
class Plate;
}

namespace platform::web {

class WebGame {
 public:
  // Where the content is packed into the program's file system.
  static constexpr const char* kAssetsDir = "/assets";

  static WebGame* instance;

  WebGame();
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  bool Init();
  void Frame();
  // The page was hidden or shown (tab switch, app switch, screen off, page left). Runs at once,
  // not at the next frame: a hidden page gets no frames, and its save must be written now.
  void OnFocus(bool focus);

  App& app() { return *app_; }
  const CanvasSize& canvas() const { return canvas_; }
  platform::storage::LocalStorageKeyValueStore& store() { return *store_; }
  long frames() const { return frames_; }
  // Grows whenever what the game shows or knows may have changed (a frame, a focus change, a
  // step of the sound bank): an answer worked out from the game holds while it stays the same.
  long changes() const { return changes_; }
  // Frames in which anything was drawn (at rest the game steps but draws nothing).
  long drawnFrames() const { return drawnFrames_; }
  // Makes more of the sound bank, for about `seconds`; true once all of it is ready.
  bool SoundStep(double seconds);
  // One slice of idle time for the game's work between frames (App::UseSpareTime); answers whether
  // more is wanted.
  bool SpareStep(double milliseconds);
  // Where the start-up went, in milliseconds: reading the content, building the scene, setting up
  // the renderer, the first frame, opening the sound device after it (0 until done), and when
  // (since the page's start) the whole sound bank was ready (0 until then).
  struct StartTimes {
    double content = 0.0, scene = 0.0, renderer = 0.0, firstFrame = 0.0, sound = 0.0;
    double soundReady = 0.0;
  };
  const StartTimes& startTimes() const { return startTimes_; }
  // The stacks by the scripts' numbering, as the simulator and the window number them.
  const StackBook& stacks() const { return stacks_; }

 private:
  bool CreateContext();
  // In the first frame, before it is drawn; false when the renderer cannot start (the page says
  // why).
  bool SetUpRenderer();
  void FollowCanvas();
  void StartSound();
  void ShowQuit();

  std::unique_ptr<platform::storage::LocalStorageKeyValueStore> store_;
  std::unique_ptr<App> app_;
  std::unique_ptr<GlPasses> passes_;
  std::unique_ptr<audio::OpenAlAudio> sound_;
  WebInput input_;
  WebHaptics haptics_;
  AppEvents events_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  CanvasSize canvas_{0, 0, 1.0};
  double lastTime_ = 0.0;
  long frames_ = 0;
  long drawnFrames_ = 0;
  long changes_ = 0;
  StartTimes startTimes_;
  int logSink_ = -1;
  StackBook stacks_;
  bool quit_ = false;         // the game has quit: frames do nothing more
  bool spareWanted_ = false;  // idle time is being asked for the game's work between frames
};

}  // namespace platform::web
