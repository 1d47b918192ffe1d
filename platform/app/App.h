#pragma once
// The game as a running app, the same on the desktop and in the browser: one frame takes what the
// platform collected (touches, back key, screen size, focus, close), steps the scene by the frame's
// time, draws the passes in order (the board, then the interface) and updates the sound. The
// front-end owns the window, the context and the loop that calls Frame.
//
// One App at a time: it installs the store and the services for the whole process.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scene/GameContent.h"
#include "game/scene/GameScene.h"
#include "platform/app/AppEvents.h"
#include "platform/app/AppServices.h"
#include "platform/app/FramePass.h"
#include "platform/app/ScreenFit.h"

namespace platform {

struct AppSetup {
  std::unique_ptr<game::GameContent> content;
  engine::KeyValueStore* store = nullptr;  // not owned; must outlive the app
  std::string dataPath;                    // where the game may write its files
  int screenWidth = 540;                   // drawable pixels at the start
  int screenHeight = 960;
  std::uint64_t seed = 0;  // 0: from the clock
};

class App {
 public:
  // A frame never steps the game by more than this, so a stall (a dragged window, a debugger)
  // does not make plates jump.
  static constexpr double kMaxFrameSeconds = 0.1;

  explicit App(AppSetup setup);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Passes are drawn in the order added; not owned.
  void AddPass(FramePass* pass) { passes_.push_back(pass); }
  void SetAudio(AudioOutput* audio) { audio_ = audio; }

  // One frame of `dt` seconds of real time (capped at kMaxFrameSeconds), drawn into a framebuffer
  // of that size: Step, then Redraw.
  void Frame(const AppEvents& events, double dt, int framebufferWidth, int framebufferHeight);
  // The frame without the drawing: the events applied, the scene stepped (its timers run whether
  // or not anything is drawn), the sound updated. A front-end then draws when NeedsDraw().
  void Step(const AppEvents& events, double dt);
  // Whether the frame just stepped shows anything the last drawn one did not: something moved or
  // is still moving (tweens, delayed sequences and countdowns, particles, trails), input, a screen
  // or focus change or a lost picture came in, or nothing has been drawn yet. At rest it is false
  // and what is on screen is still right, so a front-end draws nothing.
  bool NeedsDraw() const { return needsDraw_; }
  // Draws the current state again without stepping (for a screenshot of what is on screen).
  void Redraw(int framebufferWidth, int framebufferHeight);
  // The game asked to end (its quit control, or a close request that went that way).
  bool quitRequested() const { return services_.application.quitRequested(); }
  bool started() const { return started_; }

  engine::Scene& scene() { return *scene_; }
  game::GameSceneRefs& refs() { return refs_; }
  AppServices& services() { return services_; }

 private:
  void Apply(const AppEvents& events);
  bool Moving();

  std::unique_ptr<game::GameContent> content_;
  AppServices services_;
  std::unique_ptr<engine::Scene> scene_;
  game::GameSceneRefs refs_;
  ScreenFit fit_;
  std::vector<FramePass*> passes_;
  AudioOutput* audio_ = nullptr;
  bool started_ = false;
  bool needsDraw_ = true;
  bool drawn_ = false;
};

}  // namespace platform
