#include "platform/app/App.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/notifications/NotificationController.h"
#include "game/notifications/ResourceFolder.h"

namespace platform {

App::App(AppSetup setup) : content_(std::move(setup.content)), services_(setup.dataPath) {
  services_.Install();
  engine::Storage::Install(setup.store);
  std::uint64_t seed = setup.seed;
  if (seed == 0)
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine::Random::InitState(seed);
  engine::Screen::Set(setup.screenWidth, setup.screenHeight);
  Notification::Scripts::ResourceFolder::SetRoot(game::GameContent::DefaultAssetsDir());
  scene_ = std::make_unique<engine::Scene>();
  refs_ = game::BuildGameScene(*scene_, *content_);
  fit_.Remember(refs_);
}

App::~App() {
  scene_.reset();
  engine::Storage::Install(nullptr);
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
  auto* reminders = refs_.notificationController;
  if (reminders && started_) {
    for (bool focused : events.focusChanges) reminders->OnApplicationFocus(focused);
  }
  if (events.closeRequested) {
    // Closing the window is the quit control: reminders are set, then the app ends.
    if (reminders) {
      reminders->SetNotificationOnApplicationQuit();
    } else {
      services_.application.Quit();
    }
  }
}

void App::Frame(const AppEvents& events, double dt, int framebufferWidth, int framebufferHeight) {
  Apply(events);
  scene_->Step(std::clamp(dt, 0.0, kMaxFrameSeconds));
  if (!started_) {
    // Focus news from before the start reach the game after its start hooks, as on a phone,
    // where the app is started before it is told that it has the focus.
    started_ = true;
    if (auto* reminders = refs_.notificationController) {
      for (bool focused : events.focusChanges) reminders->OnApplicationFocus(focused);
    }
  }
  Redraw(framebufferWidth, framebufferHeight);
  if (audio_) audio_->Update(dt);
}

void App::Redraw(int framebufferWidth, int framebufferHeight) {
  for (FramePass* pass : passes_) pass->Draw(*scene_, framebufferWidth, framebufferHeight);
}

}  // namespace platform
