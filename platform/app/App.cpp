#include "platform/app/App.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Random.h"
#include "engine/core/SteadyClock.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"
#include "engine/schedule/Scheduler.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"
#include "game/notifications/NotificationController.h"
#include "game/notifications/ResourceFolder.h"
#include "game/progress/UserProgressModel.h"
#include "game/scene/GameLife.h"
#include "game/ui/GameEvents.h"
#include "game/ui/HintManager.h"

namespace platform {

App::App(AppSetup setup)
    : content_(std::move(setup.content)),
      services_(setup.dataPath),
      store_(setup.store),
      fixedFrameSeconds_(setup.fixedFrameSeconds) {
  // A new run of the app: nothing of a previous game in this process carries over.
  game::GameEvents::ClearAllForTests();
  game::UserProgressModel::ResetForTests();
  engine::Services::Reset();
  if (fixedFrameSeconds_ <= 0.0) services_.Install();
  engine::Storage::Install(store_);
  std::uint64_t seed = setup.seed;
  if (seed == 0)
    seed = static_cast<std::uint64_t>(engine::SteadyClock::now().time_since_epoch().count());
  engine::Random::InitState(seed);
  engine::Screen::Set(setup.screenWidth, setup.screenHeight);
  Notification::Scripts::ResourceFolder::SetRoot(
      setup.assetsDir.empty() ? game::GameContent::DefaultAssetsDir() : setup.assetsDir);
  scene_ = std::make_unique<engine::Scene>();
  refs_ = game::BuildGameScene(*scene_, *content_);
  // On a device the hint searches for a few milliseconds a frame, however fast the device is;
  // headless runs keep its fixed budget of states a frame, so they repeat exactly.
  if (fixedFrameSeconds_ <= 0.0 && refs_.hintManager) {
    refs_.hintManager->searchClock = [] {
      return std::chrono::duration<double, std::milli>(
                 engine::SteadyClock::now().time_since_epoch())
          .count();
    };
  }
  fit_.Remember(refs_);
}

App::~App() {
  scene_.reset();
  engine::Storage::Install(nullptr);
  game::GameEvents::ClearAllForTests();
  game::UserProgressModel::ResetForTests();
}

bool App::quitRequested() const {
  if (fixedFrameSeconds_ > 0.0) return engine::Services::Recording().application.quitRequested();
  return services_.application.quitRequested();
}

void App::SetAudio(AudioOutput* audio) {
  const bool first = audio && !audio_;
  audio_ = audio;
  if (first && started_) game::StartMusic(refs_);
}

void App::Apply(const AppEvents& events) {
  if (events.screen) {
    if (started_) {
      fit_.Apply(refs_, *events.screen);
    } else {
      // The fitting at the start reads the screen as it is then.
      engine::Screen::Set(events.screen->width, events.screen->height);
      if (events.screen->safeArea) engine::Screen::SetSafeArea(*events.screen->safeArea);
    }
  }
  auto& input = scene_->GetSystem<engine::InputSystem>();
  for (const auto& touch : events.touches) input.QueueTouch(touch);
  if (events.back) input.QueueKeyDown(engine::Key::Escape);
  if (started_) {
    for (bool focused : events.focusChanges) game::FocusChanged(refs_, focused);
  }
  // Closing the window is the quit control.
  if (events.closeRequested) game::QuitAsked(refs_);
}

void App::Frame(const AppEvents& events, double dt, int framebufferWidth, int framebufferHeight) {
  Step(events, dt);
  Redraw(framebufferWidth, framebufferHeight);
}

// Anything that changes the picture from one frame to the next runs as a tween or a delayed
// sequence (a countdown is one too), is a particle or a trail still fading, or is the pointing
// hand's looping tap. What is shown or hidden at once (a caption, the hand, a panel) is caught by
// the scene's count of visibility changes instead, in Step.
bool App::Moving() {
  if (scene_->GetSystem<engine::TweenManager>().RunningCount() > 0) return true;
  if (game::HandTapping(refs_)) return true;
  if (scene_->GetSystem<engine::Scheduler>().RunningCount() > 0) return true;
  auto& shown = scene_->GetSystem<engine::RenderSystem>();
  for (engine::ParticleSystem* particles : shown.particleSystems()) {
    if (particles && (particles->isPlaying() || particles->particleCount() > 0)) return true;
  }
  // A trail at rest keeps the one point where its object stands.
  for (engine::TrailRenderer* trail : shown.trails()) {
    if (trail && trail->points().size() > 1) return true;
  }
  return false;
}

void App::Step(const AppEvents& events, double dt) {
  // A frame that ends a movement shows where it ended, so moving before the step counts too.
  const bool movingBefore = Moving();
  Apply(events);
  scene_->Step(fixedFrameSeconds_ > 0.0 ? fixedFrameSeconds_
                                        : std::clamp(dt, 0.0, kMaxFrameSeconds));
  if (!started_) {
    // Focus news from before the start reach the game after its start hooks, as on a phone,
    // where the app is started before it is told that it has the focus.
    started_ = true;
    for (bool focused : focusBeforeStart_) game::FocusChanged(refs_, focused);
    focusBeforeStart_.clear();
    for (bool focused : events.focusChanges) game::FocusChanged(refs_, focused);
    if (audio_) game::StartMusic(refs_);
  }
  const bool input = !events.touches.empty() || events.back || events.screen ||
                     !events.focusChanges.empty() || events.closeRequested || events.redraw;
  // Something shown or hidden since the last frame, in this step or between steps.
  const std::uint64_t visibility = scene_->visibilityChanges();
  const bool shownOrHidden = visibility != visibilityAtLastStep_;
  visibilityAtLastStep_ = visibility;
  needsDraw_ = !drawn_ || input || movingBefore || shownOrHidden || Moving();
  if (audio_) audio_->Update(dt);
}

bool App::WantsSpareTime() const {
  return refs_.hintManager && refs_.hintManager->WantsSpareTime();
}

bool App::UseSpareTime(double millis) {
  return refs_.hintManager && refs_.hintManager->SearchInSpareTime(millis);
}

void App::FocusChanged(bool focused) {
  if (started_) {
    game::FocusChanged(refs_, focused);
  } else {
    focusBeforeStart_.push_back(focused);
  }
}

void App::Redraw(int framebufferWidth, int framebufferHeight) {
  for (FramePass* pass : passes_) pass->Draw(*scene_, framebufferWidth, framebufferHeight);
  drawn_ = true;
}

}  // namespace platform
