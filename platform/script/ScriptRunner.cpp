/*
 * Carries out parsed script actions on a running game reached through ScriptHost. RunSetUp handles
 * the leading lines that configure the game and returns the index from which RunFrom goes on;
 * RunAction then looks up the method for a verb, starts the game if the verb needs it, runs the
 * method and refreshes the stack book. Methods work by sending input, running frames, calling the
 * game or clicking controls found on screen. An impossible request, such as a stack index out of
 * range, throws ScriptError and ends the script, while a control that is not there gives a logged
 * message and the script goes on. The started_ and quit_ flags span the whole run.
 */
#include "platform/script/ScriptRunner.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/schedule/Scheduler.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/board/Plate.h"
#include "game/level/LevelManager.h"
#include "game/notifications/NotificationController.h"
#include "game/scene/GameLife.h"
#include "game/scene/GameScene.h"
#include "game/ui/UIManager.h"

namespace platform {

namespace {

// Runs a call once, in the Update phase of the frame after it was made, and goes: the way an
// interface control's click runs inside a frame rather than between two.
class FrameCall : public engine::Component {
 public:
  std::function<void()> call;
  bool wantsUpdate() const override { return true; }
  void Update() override {
    // The member is emptied before the call runs, so another Update could not repeat it.
    if (call) std::exchange(call, nullptr)();
    // The holder goes with its call; otherwise each InFrame would leave one more object in the
    // scene.
    engine::Destroy(gameObject());
  }
};

// A level change has at most this long to build the next level (a skip waits 0.1 s).
constexpr double kBuildPatience = 2.0;

ScreenSetUp ScreenOf(const ScriptAction& action) {
  ScreenSetUp screen;
  screen.width = action.args.at("width").get<int>();
  screen.height = action.args.at("height").get<int>();
  // Parsing allows 2 or 6 arguments, so safeX being there means the other three safe values are
  // too. Without them safeArea stays empty, which stands for the whole screen.
  if (action.args.contains("safeX")) {
    screen.safeArea = engine::Rect{
        action.args.at("safeX").get<float>(), action.args.at("safeY").get<float>(),
        action.args.at("safeWidth").get<float>(), action.args.at("safeHeight").get<float>()};
  }
  return screen;
}

}  // namespace

const ScriptRunner::Verb* ScriptRunner::FindVerb(const std::string& verb) {
  // Has to cover the verbs of ActionTable: that table decides what parses, this one what runs. The
  // array is static because callers keep a pointer into it.
  static const Verb verbs[] = {
      {"tap", &ScriptRunner::Tap},
      {"hit", &ScriptRunner::Hit},
      {"touch", &ScriptRunner::TouchDown},
      {"lift", &ScriptRunner::Lift},
      {"wait", &ScriptRunner::Wait},
      {"settle", &ScriptRunner::SettleAction},
      {"next", &ScriptRunner::Next},
      {"replay", &ScriptRunner::Replay},
      {"skip", &ScriptRunner::Skip},
      {"play-hard", &ScriptRunner::PlayHard},
      {"back", &ScriptRunner::Back},
      {"settings", &ScriptRunner::Settings},
      {"hint", &ScriptRunner::Hint},
      {"toggle", &ScriptRunner::Toggle},
      {"resume", &ScriptRunner::Resume},
      {"focus", &ScriptRunner::Focus},
      {"quit", &ScriptRunner::Quit},
      {"clock", &ScriptRunner::Clock},
      {"screenshot", &ScriptRunner::Screenshot},
      {"screen", &ScriptRunner::Screen},
  };
  for (const Verb& v : verbs) {
    if (verb == v.verb) return &v;
  }
  return nullptr;
}

// Takes the leading run of beforeStart actions and returns the index of the first one left, to be
// passed to RunFrom. For a script of `screen 800 600` and `tap 3` that is 1. It does not run the
// first frame.
std::size_t ScriptRunner::RunSetUp(const Script& script) {
  std::size_t next = 0;
  for (; next < script.actions.size(); ++next) {
    const ScriptAction& action = script.actions[next];
    const ActionSyntax* syntax = FindAction(action.verb);
    if (!syntax || !syntax->beforeStart) break;
    host_.ActionStarting(action);
    std::string problem;
    // `screen` is the one set-up verb handled here. Another beforeStart verb in the table would
    // end in the ScriptError below, with the general wording because problem is still empty.
    if (action.verb != "screen" || !host_.SetScreen(ScreenOf(action), &problem)) {
      if (problem.empty()) problem = "this program cannot set it up";
      throw ScriptError(script.source, action.line, action.verb + ": " + problem);
    }
    host_.ActionDone(action);
  }
  return next;
}

// quit_ is tested before each action, so whatever follows the one that made the game quit is
// dropped without a message.
void ScriptRunner::RunFrom(const Script& script, std::size_t first) {
  for (std::size_t i = first; i < script.actions.size() && !quit_; ++i)
    RunAction(script, script.actions[i]);
}

void ScriptRunner::Note(const std::string& text) {
  engine::Log::Warning(host_.notePrefix() + ": " + text);
}

void ScriptRunner::EnsureStarted() {
  if (started_) return;
  // Set once and not cleared here, so the host runs its first frame a single time however many
  // actions ask for it.
  started_ = true;
  host_.RunFirstFrame();
}

void ScriptRunner::AfterFrame() {
  // The host's refs are valid only after the start, and an action such as `clock` may come before
  // it.
  if (started_) book_.Refresh(host_.refs().levelManager);
}

void ScriptRunner::RunAction(const Script& script, const ScriptAction& action) {
  const ActionSyntax* syntax = FindAction(action.verb);
  const Verb* verb = FindVerb(action.verb);
  if (!syntax || !verb)
    throw ScriptError(script.source, action.line, action.verb + ": this program cannot run it");
  // The first frame runs ahead of ActionStarting, so an observer does not see it as part of the
  // action.
  if (syntax->startsGame) EnsureStarted();
  host_.ActionStarting(action);
  (this->*verb->run)(script, action);
  // Refreshed before ActionDone, so the book already reflects what the action did when observers
  // are told.
  AfterFrame();
  host_.ActionDone(action);
  // started_ is tested first, so a host whose game has not begun is not asked. The quit_ test
  // keeps the closing frame to one.
  if (started_ && host_.QuitRequested() && !quit_) {
    // As a front-end would: the frame that asked to quit is the last one.
    quit_ = true;
    host_.Frame();
  }
}

int ScriptRunner::CheckedStack(const Script& script, const ScriptAction& action) {
  book_.Refresh(host_.refs().levelManager);
  int index = action.args.at("index").get<int>();
  int count = book_.size();
  // The index counts stacks as the level was built, not those still standing. With 5 stacks, index
  // 5 is a script error reported as "5 stacks, 0 to 4"; a stack that existed but has left passes
  // here, and the caller finds no plate for it.
  if (index >= count) {
    std::string range = count == 0
                            ? "no stacks"
                            : std::to_string(count) + " stacks, 0 to " + std::to_string(count - 1);
    throw ScriptError(
        script.source, action.line,
        action.verb + " " + std::to_string(index) + ": the level as built has " + range);
  }
  return index;
}

glm::vec2 ScriptRunner::ScreenPositionOf(const game::Plate& plate) {
  glm::vec3 point = plate.transform()->position();
  // The collider's centre is in the plate's local space and is turned into world space, so the
  // touch aims at the area that can be hit rather than at the plate's origin. Without a collider
  // the origin has to do.
  if (plate.b_collider) point = plate.transform()->TransformPoint(plate.b_collider->center);
  glm::vec3 screen = host_.refs().camera->WorldToScreenPoint(point);
  return {screen.x, screen.y};
}

void ScriptRunner::Advance(double seconds) {
  const double dt = host_.frameInterval();
  // Runs whole frames, so the time is rounded up: 0.05 s at 0.02 s a frame leaves 0.03, then 0.01,
  // and takes 3 frames. The small tolerance stops a rounding remainder from costing an extra
  // frame, and 0 runs none.
  for (double remaining = seconds; remaining > 1e-9; remaining -= dt) host_.Frame();
}

bool ScriptRunner::Busy() {
  engine::Scene& scene = host_.scene();
  return scene.GetSystem<engine::TweenManager>().RunningCount() > 0 ||
         scene.GetSystem<engine::Scheduler>().RunningCount() > 0;
}

bool ScriptRunner::Settle(double maxSeconds) {
  // Busy is asked before each frame, so a game already at rest spends no frame. The limit matters
  // for an endless tween, which would otherwise hold the script for ever.
  for (double t = 0.0; t < maxSeconds && Busy(); t += host_.frameInterval()) host_.Frame();
  return !Busy();
}

bool ScriptRunner::TapStack(int index) {
  book_.Refresh(host_.refs().levelManager);
  game::Plate* plate = book_.StandingAt(index);
  if (!plate) return false;
  // Worked out once, so the lift lands where the press did even if the plate moves in the frame
  // between. lastTouch_ is left alone: a later `lift` still uses the spot of the last `touch`.
  glm::vec2 at = ScreenPositionOf(*plate);
  host_.Touch(0, at, engine::TouchPhase::Began);
  // The game sees a touch in the frame after it is sent, so press and lift need a frame each.
  host_.Frame();
  host_.Touch(0, at, engine::TouchPhase::Ended);
  host_.Frame();
  return true;
}

bool ScriptRunner::HitStack(int index) {
  book_.Refresh(host_.refs().levelManager);
  game::Plate* plate = book_.StandingAt(index);
  if (!plate) return false;
  // Skips camera, picking and touch input, and runs no frame. Motion the callback starts is played
  // out by later actions such as `settle`.
  plate->HitCallback();
  return true;
}

void ScriptRunner::InFrame(std::function<void()> call, bool awaitNewBuild) {
  engine::GameObject* holder = host_.scene().CreateGameObject("ScriptCall");
  holder->AddComponent<FrameCall>()->call = std::move(call);
  // A new level is recognised by its LevelInfo. The address alone would not do, since a new object
  // may be placed where the freed one was; the weak pointer shows that the old one is gone. If
  // there was no level before, the weak pointer is expired from the start and any LevelInfo counts
  // as new.
  const auto* before = host_.refs().levelManager->levelInfo.get();
  std::weak_ptr<game::LevelInfo> build = host_.refs().levelManager->levelInfo;
  // The frame in which FrameCall's Update makes the call; without it the call would still be
  // waiting when this method returns.
  host_.Frame();
  if (!awaitNewBuild) return;
  auto rebuilt = [&] {
    const auto& now = host_.refs().levelManager->levelInfo;
    return now && (build.expired() || now.get() != before);
  };
  // The level manager builds after a short delayed sequence of its own; a control it refused (a
  // retry after the win) starts none, and the script goes on at once.
  auto pending = [&] {
    const auto* manager = host_.refs().levelManager;
    return manager && host_.scene().GetSystem<engine::Scheduler>().RunningCount(manager) > 0;
  };
  // Ends at the first of three: the new level is there, the manager has nothing pending, or 2 s of
  // game time have passed. Running out of time is not reported.
  for (double t = 0.0; t < kBuildPatience && !rebuilt() && pending(); t += host_.frameInterval())
    host_.Frame();
}

void ScriptRunner::Tap(const Script& script, const ScriptAction& action) {
  int index = CheckedStack(script, action);
  if (!TapStack(index))
    Note("tap " + std::to_string(index) + ": that stack has left the board; nothing touched");
}

void ScriptRunner::Hit(const Script& script, const ScriptAction& action) {
  int index = CheckedStack(script, action);
  if (!HitStack(index))
    Note("hit " + std::to_string(index) + ": that stack has left the board; nothing hit");
}

void ScriptRunner::TouchDown(const Script&, const ScriptAction& action) {
  // Remembered because `lift` has no arguments. Actions placed between the two, such as `wait`,
  // run with the finger held down.
  lastTouch_ = {action.args.at("x").get<float>(), action.args.at("y").get<float>()};
  host_.Touch(0, lastTouch_, engine::TouchPhase::Began);
  host_.Frame();
}

void ScriptRunner::Lift(const Script&, const ScriptAction&) {
  host_.Touch(0, lastTouch_, engine::TouchPhase::Ended);
  host_.Frame();
}

void ScriptRunner::Wait(const Script&, const ScriptAction& action) {
  Advance(action.args.at("seconds").get<double>());
}

void ScriptRunner::SettleAction(const Script&, const ScriptAction&) {
  // A timeout is only noted; the script goes on with the game still moving.
  if (!Settle()) Note("settle: still busy after 60 s");
}

void ScriptRunner::Next(const Script&, const ScriptAction&) {
  // The win panel's own control, which also closes the panel. Without the panel the level is
  // still on the board: loading another over it would leave its stacks standing, untracked.
  engine::GameObject* o = host_.scene().Find("NextButton");
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!button || !button->IsInteractable()) {
    engine::Log::Error(host_.notePrefix() +
                       ": next: no win panel on screen; nothing loaded (skip or replay leave "
                       "the level being played)");
    return;
  }
  // The click happens later, inside the frame InFrame runs, so the button is held by a Ref and
  // tested again just before it is used.
  engine::Ref<engine::Button> next(button);
  InFrame(
      [next] {
        if (next) next->Click();
      },
      true);
}

void ScriptRunner::Replay(const Script&, const ScriptAction&) {
  // The panels' replay control: the button sound, the restart event, then the reload.
  InFrame(
      [] {
        if (game::UIManager::instance) game::UIManager::instance->ReplayCallback();
      },
      true);
}

void ScriptRunner::Skip(const Script&, const ScriptAction&) {
  // Waiting for the new build matters to the next action: its stack index would otherwise be
  // checked against the level that is going away. The instance is looked up inside the call, when
  // the frame reaches it.
  InFrame(
      [] {
        if (game::LevelManager::instance) game::LevelManager::instance->SkipLevel();
      },
      true);
}

void ScriptRunner::PlayHard(const Script&, const ScriptAction&) {
  // Called directly, between frames, with no frame run here and no wait for a build.
  host_.refs().levelManager->PlayHardLevel();
}

void ScriptRunner::Back(const Script&, const ScriptAction&) {
  host_.BackKey();
  // The game sees the key in its next frame, so that frame belongs to the action.
  host_.Frame();
}

void ScriptRunner::ClickButton(const char* verb, const std::string& name) {
  // Scene::Find sees only what is on screen, as a player does.
  engine::GameObject* o = host_.scene().Find(name);
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  // A button that is shown but cannot be pressed counts as missing, so a script cannot do what a
  // player could not.
  if (!button || !button->IsInteractable()) {
    Note(std::string(verb) + ": no " + name + " on screen; nothing clicked");
    return;
  }
  // Clicked at once, between frames, unlike the level-changing controls that go through InFrame.
  // What it sets moving shows in the frames of later actions.
  button->Click();
}

void ScriptRunner::Settings(const Script&, const ScriptAction&) {
  ClickButton("settings", "SettingsButton");
}

void ScriptRunner::Hint(const Script&, const ScriptAction&) { ClickButton("hint", "HintButton"); }

void ScriptRunner::Resume(const Script&, const ScriptAction&) {
  ClickButton("resume", "ResumeButton");
}

void ScriptRunner::Toggle(const Script&, const ScriptAction& action) {
  const std::string which = action.args.at("switch").get<std::string>();
  const bool on = action.args.at("to").get<std::string>() == "on";
  // Handled before any lookup because it has no control on the panel, so it also works with the
  // settings closed.
  if (which == "music") {
    if (auto* audio = game::AudioManager::Instance()) audio->SetMusicEnable(on);
    return;
  }
  // Parsing lets through just the four words of the table, so what is left for the last branch is
  // "haptic". A word added there without a case here would switch the haptic toggle.
  const std::string name = which == "sfx"       ? "ToggleSFX"
                           : which == "symbols" ? "ToggleColorSymbols"
                                                : "ToggleHaptic";
  engine::GameObject* o = host_.scene().Find(name);
  auto* toggle = o ? o->GetComponent<engine::Toggle>() : nullptr;
  if (!toggle || !toggle->IsInteractable()) {
    Note("toggle " + which + ": no " + name + " on screen (open the settings first)");
    return;
  }
  // Sets the state instead of flipping it, so repeating `toggle sfx on` leaves the switch on.
  toggle->SetIsOn(on);
}

void ScriptRunner::Focus(const Script&, const ScriptAction& action) {
  auto* controller = host_.refs().notificationController;
  if (!controller) {
    Note("focus: the scene has no notification controller");
    return;
  }
  controller->OnApplicationFocus(action.args.at("focused").get<bool>());
}

// Only passes on the request. RunAction sees QuitRequested once this returns, runs the last frame
// and stops the script.
void ScriptRunner::Quit(const Script&, const ScriptAction&) { game::QuitAsked(host_.refs()); }

void ScriptRunner::Clock(const Script& script, const ScriptAction& action) {
  // The text was written by Convert with its seconds added, so it is parsed a second time here. A
  // host on the real clock refuses, and that ends the script, since later actions would run at the
  // wrong time.
  auto at = engine::LocalDateTime::ParseIso(action.args.at("at").get<std::string>());
  std::string problem;
  if (at && !host_.SetClock(*at, &problem))
    throw ScriptError(script.source, action.line, "clock: " + problem);
}

void ScriptRunner::Screenshot(const Script& script, const ScriptAction& action) {
  std::string problem;
  // Runs no frame of its own. A failure ends the script rather than being noted, so a run that
  // completes has had each screenshot accepted by the host.
  if (!host_.Screenshot(action.args.at("file").get<std::string>(), &problem))
    throw ScriptError(script.source, action.line, "screenshot: " + problem);
}

void ScriptRunner::Screen(const Script& script, const ScriptAction& action) {
  // Parsing keeps it before the start; RunSetUp hands it to the host.
  throw ScriptError(script.source, action.line,
                    "screen: must come before every action that runs the game");
}

}  // namespace platform
