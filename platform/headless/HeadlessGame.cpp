/*
 * Runs the game's App frame by frame with a fixed time step and no picture. Touches, the back key
 * and screen changes gather in events_ until Step hands them to the next frame, while a clock
 * change takes effect at once. Both the script runner's first frame and every later one go through
 * Step.
 */
#include "platform/headless/HeadlessGame.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace platform {

// Static because it runs while app_ is still being constructed. At 60 fps the fixed step is 1.0 /
// 60, about 0.0167 seconds.
AppSetup HeadlessGame::Setup(std::unique_ptr<game::GameContent> content,
                             engine::KeyValueStore* store, const HeadlessOptions& options) {
  AppSetup setup;
  setup.content = std::move(content);
  setup.store = store;
  setup.dataPath = engine::Services::Recording().application.DataPath();
  setup.screenWidth = options.screenWidth;
  setup.screenHeight = options.screenHeight;
  setup.seed = options.seed;
  setup.fixedFrameSeconds = 1.0 / options.fps;
  return setup;
}

HeadlessGame::HeadlessGame(std::unique_ptr<game::GameContent> content, HeadlessOptions options)
    : fps_(options.fps),
      app_(Setup(std::move(content), options.store ? options.store : &ownStore_, options)) {}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::Frame() {
  // A frame asked for before the start is the start, so the runner's book follows from it on.
  if (!runner_.started()) {
    runner_.EnsureStarted();
    return;
  }
  Step();
}

// The events are taken out before the frame runs, so input added during it waits for the next one.
// Clear is needed because a moved-from object has no specified content. The observer comes last
// and sees the finished frame.
void HeadlessGame::Step() {
  AppEvents events = std::move(events_);
  events_.Clear();
  app_.Frame(events, frameInterval(), 0, 0);
  runner_.AfterFrame();
  if (frameObserver_) frameObserver_();
}

bool HeadlessGame::SetScreen(const ScreenSetUp& screen, std::string*) {
  events_.screen = ScreenChange{screen.width, screen.height, screen.safeArea};
  return true;
}

void HeadlessGame::Touch(int finger, glm::vec2 screen, engine::TouchPhase phase) {
  events_.touches.push_back({finger, screen, phase});
}

bool HeadlessGame::SetClock(const engine::LocalDateTime& at, std::string*) {
  engine::Services::Recording().clock.Set(at);
  return true;
}

bool HeadlessGame::Screenshot(const std::string& path, std::string*) {
  // Scripts written for the window run here too; there is simply no picture to keep.
  engine::Log::Warning("sim: screenshot " + path +
                       ": the simulator draws nothing; no file written");
  // Reports success so that the script does not take the lack of a picture for a failure.
  return true;
}

void HeadlessGame::ActionStarting(const ScriptAction& action) {
  if (actionStarting_) actionStarting_(action);
}

void HeadlessGame::ActionDone(const ScriptAction& action) {
  if (actionDone_) actionDone_(action);
}

}  // namespace platform
