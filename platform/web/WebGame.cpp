#include "platform/web/WebGame.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "game/notifications/NotificationController.h"
#include "game/notifications/ResourceFolder.h"

// clang-format off
EM_JS(void, tf_console_write, (int level, const char* text), {
  var line = UTF8ToString(text);
  if (level >= 2) console.error(line);
  else if (level == 1) console.warn(line);
  else console.info(line);
});

// Page hide comes when the page is being left or put away for good (also on iOS, where visibility
// does not always change first); a save must be on disk before the handler returns.
EM_JS(void, tf_page_watch_hide, (), {
  addEventListener("pagehide", function() { _tf_web_page_hidden(); });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void tf_web_page_hidden() {
  if (platform::web::WebGame::instance) platform::web::WebGame::instance->OnFocus(false);
}

namespace platform::web {
namespace {

// A frame longer than this (a tab brought back after minutes) advances the game by this much.
constexpr double kLongestFrameSeconds = 0.1;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (WebGame::instance) WebGame::instance->OnFocus(!event->hidden);
  return EM_FALSE;
}

}  // namespace

WebGame* WebGame::instance = nullptr;

WebGame::WebGame() { instance = this; }

WebGame::~WebGame() {
  instance = nullptr;
  scene_.reset();
  engine::Storage::Install(nullptr);
  engine::Services::InstallHaptics(nullptr);
  if (logSink_ >= 0) engine::Log::RemoveSink(logSink_);
}

bool WebGame::Init() {
  logSink_ = engine::Log::AddSink([](const engine::LogLine& line) {
    tf_console_write(static_cast<int>(line.level), line.text.c_str());
  });
  engine::Log::SetStderrEnabled(false);
  if (!CreateContext()) {
    ShowError("This browser cannot show the game: WebGL 2 is not available or is switched off.");
    return false;
  }
  setenv("TRAYFALL_ASSETS", kAssetsDir, 1);
  try {
    content_ = game::GameContent::Load(game::GameContentPaths::Bundled());
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Content: ") + error.what());
    ShowError("The game's content could not be read. Reload the page to try again.");
    return false;
  }
  store_ = std::make_unique<engine::LocalStorageKeyValueStore>();
  engine::LocalStorageKeyValueStore::RequestPersistence();
  engine::Storage::Install(store_.get());
  engine::Services::InstallHaptics(&haptics_);
  engine::Random::InitState(static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
                            static_cast<std::uint64_t>(emscripten_date_now()));
  Notification::Scripts::ResourceFolder::SetRoot(kAssetsDir);
  FollowCanvas();
  scene_ = std::make_unique<engine::Scene>();
  refs_ = game::BuildGameScene(*scene_, *content_);
  input_.Install([this]() -> engine::InputSystem* {
    return scene_ ? &scene_->GetSystem<engine::InputSystem>() : nullptr;
  });
  InstallBackEntry();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  tf_page_watch_hide();
  lastTime_ = emscripten_get_now();
  return true;
}

bool WebGame::CreateContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  context_ = emscripten_webgl_create_context("#canvas", &attributes);
  if (context_ <= 0) return false;
  return emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS;
}

void WebGame::FollowCanvas() {
  CanvasSize now = FitCanvas();
  if (now.width == canvas_.width && now.height == canvas_.height &&
      now.pixelsPerCssPixel == canvas_.pixelsPerCssPixel)
    return;
  canvas_ = now;
  engine::Screen::Set(now.width, now.height);
  engine::Screen::SetSafeArea(SafeArea(now));
  input_.SetCanvas(now.pixelsPerCssPixel, now.height);
}

void WebGame::Frame() {
  FollowCanvas();
  if (BackPressed()) input_.QueueBack();
  double now = emscripten_get_now();
  double dt = std::clamp((now - lastTime_) / 1000.0, 0.0, kLongestFrameSeconds);
  lastTime_ = now;
  scene_->Step(dt);

  glViewport(0, 0, canvas_.width, canvas_.height);
  glClearColor(0.93f, 0.86f, 0.78f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frames_++ == 0) NotifyFirstFrame();
}

void WebGame::OnFocus(bool focus) {
  if (!focus && store_) store_->Flush();
  if (refs_.notificationController) refs_.notificationController->OnApplicationFocus(focus);
  // Time spent hidden is not game time.
  if (focus) lastTime_ = emscripten_get_now();
}

}  // namespace platform::web
