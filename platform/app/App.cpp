#include "platform/app/App.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "game/notifications/ResourceFolder.h"
#include "game/progress/UserProgressModel.h"
#include "game/scene/GameLife.h"
#include "game/ui/GameEvents.h"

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
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine::Random::InitState(seed);
  engine::Screen::Set(setup.screenWidth, setup.screenHeight);
  Notification::Scripts::ResourceFolder::SetRoot(
      setup.assetsDir.empty() ? game::GameContent::DefaultAssetsDir() : setup.assetsDir);
  scene_ = std::make_unique<engine::Scene>();
  refs_ = game::BuildGameScene(*scene_, *content_);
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
  Redraw(framebufferWidth, framebufferHeight);
  if (audio_) audio_->Update(dt);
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
}

}  // namespace platform
