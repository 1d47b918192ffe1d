#pragma once
// The game without a window: the shared frame loop (App) with no draw passes, no sound and a
// fixed clock, fed by the script runner. The simulator, the level tools, the benchmarks and the
// tests all play through it, and tap and number stacks through its runner, the same way the
// window's scripts do.
//
// One HeadlessGame at a time (it is one App): constructing one gives the process a fresh start.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/storage/MemoryKeyValueStore.h"
#include "game/scene/GameContent.h"
#include "platform/app/App.h"
#include "platform/script/ScriptHost.h"
#include "platform/script/ScriptRunner.h"

namespace platform {

struct HeadlessOptions {
  engine::KeyValueStore* store = nullptr;  // not owned; nullptr: a fresh memory store
  std::uint64_t seed = 1;                  // the engine's global random generator
  int fps = 60;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

class HeadlessGame : public ScriptHost {
 public:
  HeadlessGame(std::unique_ptr<game::GameContent> content, HeadlessOptions options = {});
  ~HeadlessGame() override;
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Runs the first frame, when it has not run yet: every start hook, and with it the first level
  // build.
  void Start() { runner_.EnsureStarted(); }
  // One frame on the fixed clock (the first one is the start).
  void Frame() override;
  // Taps, hits, waits and settles: the script's actions, with the one numbering of stacks.
  ScriptRunner& runner() { return runner_; }

  // A finger down and up at screen pixels; the game sees it in the next frame.
  void Touch(int finger, glm::vec2 screen) { Touch(finger, screen, engine::TouchPhase::Began); }
  void Lift(int finger, glm::vec2 screen) { Touch(finger, screen, engine::TouchPhase::Ended); }

  App& app() { return app_; }
  engine::Scene& scene() override { return app_.scene(); }
  game::GameSceneRefs& refs() override { return app_.refs(); }
  game::GameContent& content() { return app_.content(); }
  engine::KeyValueStore& store() { return app_.store(); }
  double frameInterval() const override { return 1.0 / fps_; }

  // Called after every frame, whoever asked for it (a wait, a settle, a tap...); for observers
  // that poll what the game recorded during the frame. Empty: none.
  void SetFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
  // Called as each script action starts and once it has run. Empty: none.
  using ActionObserver = std::function<void(const ScriptAction&)>;
  void SetActionObservers(ActionObserver starting, ActionObserver done) {
    actionStarting_ = std::move(starting);
    actionDone_ = std::move(done);
  }

  // The script runner's view of this program.
  bool SetScreen(const ScreenSetUp& screen, std::string* problem) override;
  void RunFirstFrame() override { Step(); }
  void Touch(int finger, glm::vec2 screen, engine::TouchPhase phase) override;
  void BackKey() override { events_.back = true; }
  bool SetClock(const engine::LocalDateTime& at, std::string* problem) override;
  bool Screenshot(const std::string& path, std::string* problem) override;
  bool QuitRequested() const override { return app_.quitRequested(); }
  std::string notePrefix() const override { return "sim"; }
  void ActionStarting(const ScriptAction& action) override;
  void ActionDone(const ScriptAction& action) override;

 private:
  static AppSetup Setup(std::unique_ptr<game::GameContent> content, engine::KeyValueStore* store,
                        const HeadlessOptions& options);
  void Step();

  engine::MemoryKeyValueStore ownStore_;
  int fps_;
  App app_;
  AppEvents events_;
  ScriptRunner runner_{*this};
  std::function<void()> frameObserver_;
  ActionObserver actionStarting_, actionDone_;
};

}  // namespace platform
