#pragma once
// The game as a running app, the same in the window, in the browser and headless: one frame takes
// what the platform collected (touches, back key, screen size, focus, close), steps the scene by
// the frame's time, draws the passes in order (the board, then the interface) and updates the
// sound. The front-end owns the window, the context and the loop that calls Frame; headless play
// is an App with no passes, no sound and a fixed clock.
//
// One App at a time: constructing one gives the process a fresh start (event hub, progress
// record, services, installed store, global random seed), as a new run of the app would.

#include <cstdint>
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
  std::string assetsDir;                   // the bundled assets; empty: the build's folder
  int screenWidth = 540;                   // drawable pixels at the start
  int screenHeight = 960;
  std::uint64_t seed = 0;  // 0: from the clock
  // Headless: every frame steps exactly this many seconds, whatever time the front-end measured,
  // and the services are the engine's recording ones. 0: real time (capped at
  // kMaxFrameSeconds) and the services of a running app (AppServices).
  double fixedFrameSeconds = 0.0;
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
  // The sound output, once it can play; the game's music starts with it (or with the game's
  // start, when the output came first).
  void SetAudio(AudioOutput* audio);

  // One frame of `dt` seconds of real time (capped at kMaxFrameSeconds), drawn into a framebuffer
  // of that size: Step, then Redraw.
  void Frame(const AppEvents& events, double dt, int framebufferWidth, int framebufferHeight);
  // Focus news outside a frame (a page hidden gets no frames): delivered now once the game has
  // started, else with the start, like the focus changes of a frame's events.
  void FocusChanged(bool focused);
  // The frame without the drawing: the events applied, the scene stepped (its timers run whether
  // or not anything is drawn), the sound updated. A front-end then draws when NeedsDraw().
  void Step(const AppEvents& events, double dt);
  // Whether the frame just stepped shows anything the last drawn one did not: something moved or
  // is still moving (tweens, delayed sequences and countdowns, particles, trails), input, a screen
  // or focus change or a lost picture came in, or nothing has been drawn yet. At rest it is false
  // and what is on screen is still right, so a front-end draws nothing.
  bool NeedsDraw() const { return needsDraw_; }
  // Work that time left over between frames brings on (the hint's search): whether there is any,
  // and doing it for up to `millis` milliseconds, answering whether more is wanted. What it
  // changes is shown by the next frame. Headless runs on the fixed clock have none.
  bool WantsSpareTime() const;
  bool UseSpareTime(double millis);
  // Draws the current state again without stepping (for a screenshot of what is on screen).
  void Redraw(int framebufferWidth, int framebufferHeight);
  // The game asked to end (its quit control, or a close request that went that way).
  bool quitRequested() const;
  bool started() const { return started_; }

  engine::Scene& scene() { return *scene_; }
  game::GameSceneRefs& refs() { return refs_; }
  game::GameContent& content() { return *content_; }
  engine::KeyValueStore& store() { return *store_; }
  // The seconds one frame steps on the fixed clock; 0 on real time.
  double fixedFrameSeconds() const { return fixedFrameSeconds_; }

 private:
  void Apply(const AppEvents& events);
  bool Moving();

  std::unique_ptr<game::GameContent> content_;
  AppServices services_;
  engine::KeyValueStore* store_;
  double fixedFrameSeconds_;
  std::unique_ptr<engine::Scene> scene_;
  game::GameSceneRefs refs_;
  ScreenFit fit_;
  std::vector<FramePass*> passes_;
  AudioOutput* audio_ = nullptr;
  bool started_ = false;
  std::vector<bool> focusBeforeStart_;
  bool needsDraw_ = true;
  bool drawn_ = false;
  std::uint64_t visibilityAtLastStep_ = 0;
};

}  // namespace platform
