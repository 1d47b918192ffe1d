#include "platform/web/WebGame.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundNames.h"
#include "game/content/LevelInfo.h"
#include "game/level/LevelManager.h"
#include "game/notifications/NotificationController.h"

// clang-format off
EM_JS(void, tf_console_write, (int level, const char* text), {
  var line = UTF8ToString(text);
  if (level >= 2) console.error(line);
  else if (level == 1) console.warn(line);
  else console.info(line);
});

// Page hide comes when the page is being left or put away for good (also on iOS, where visibility
// does not always change first); a save must be written before the handler returns.
EM_JS(void, tf_page_watch_hide, (), {
  addEventListener("pagehide", function() { _tf_web_page_hidden(); });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void tf_web_page_hidden() {
  if (platform::web::WebGame::instance) platform::web::WebGame::instance->OnFocus(false);
}

namespace platform::web {
namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (WebGame::instance) WebGame::instance->OnFocus(!event->hidden);
  return EM_FALSE;
}

class SoundOutput : public AudioOutput {
 public:
  explicit SoundOutput(audio::OpenAlAudio& sound) : sound_(sound) {}
  void Update(double) override { sound_.Update(); }

 private:
  audio::OpenAlAudio& sound_;
};

}  // namespace

WebGame* WebGame::instance = nullptr;

WebGame::WebGame() { instance = this; }

WebGame::~WebGame() {
  instance = nullptr;
  app_.reset();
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
  double mark = emscripten_get_now();
  auto lap = [&mark](double& into) {
    const double now = emscripten_get_now();
    into = now - mark;
    mark = now;
  };
  std::unique_ptr<game::GameContent> content;
  try {
    content = game::GameContent::Load(game::GameContentPaths::Bundled());
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Content: ") + error.what());
    ShowError("The game's content could not be read. Reload the page to try again.");
    return false;
  }
  lap(startTimes_.content);
  store_ = std::make_unique<platform::storage::LocalStorageKeyValueStore>();
  platform::storage::LocalStorageKeyValueStore::RequestPersistence();

  FollowCanvas();
  AppSetup setup;
  setup.content = std::move(content);
  setup.store = store_.get();
  setup.dataPath = "/data";
  setup.screenWidth = canvas_.width;
  setup.screenHeight = canvas_.height;
  app_ = std::make_unique<App>(std::move(setup));
  engine::Services::InstallHaptics(&haptics_);
  lap(startTimes_.scene);

  passes_ = std::make_unique<GlPasses>(std::string(kAssetsDir) + "/ui/glyphs.atlas");
  std::string error;
  if (!passes_->Init(&error)) {
    engine::Log::Error("Renderer: " + error);
    ShowError("The game cannot draw in this browser. Details are in the browser's console.");
    return false;
  }
  app_->AddPass(passes_.get());
  lap(startTimes_.renderer);

  input_.Install(&events_);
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
  events_.screen = ScreenChange{now.width, now.height, SafeArea(now)};
  input_.SetCanvas(now.pixelsPerCssPixel, now.height);
}

// The sound bank is rendered after the first frame is on screen, so rendering it does not hold
// back the first picture; browsers keep it silent until the first touch anyway.
void WebGame::StartSound() {
  const double start = emscripten_get_now();
  sound_ = std::make_unique<audio::OpenAlAudio>(std::string(kAssetsDir) + "/sounds");
  const bool device = sound_->Init();
  startTimes_.sound = emscripten_get_now() - start;
  if (!device) return;
  soundOutput_ = std::make_unique<SoundOutput>(*sound_);
  app_->SetAudio(soundOutput_.get());
  if (auto* music = game::AudioManager::Instance()) music->PlayBGM(game::SoundNames::BGM, 0.5f);
}

void WebGame::Frame() {
  FollowCanvas();
  if (BackPressed()) input_.QueueBack();
  if (sound_ && !events_.touches.empty()) sound_->Resume();
  double now = emscripten_get_now();
  double dt = (now - lastTime_) / 1000.0;
  lastTime_ = now;
  app_->Frame(events_, dt, canvas_.width, canvas_.height);
  if (frames_ == 0) startTimes_.firstFrame = emscripten_get_now() - now;
  events_.Clear();
  NoteBuild();
  if (frames_++ == 0) NotifyFirstFrame();
  if (frames_ == 2) StartSound();
}

void WebGame::NoteBuild() {
  auto* manager = app_->refs().levelManager;
  if (!manager || !manager->levelInfo || manager->levelInfo.get() == builtLevel_) return;
  builtLevel_ = manager->levelInfo.get();
  builtStacks_ = manager->levelInfo->allPlates;
}

void WebGame::OnFocus(bool focus) {
  if (!app_) return;
  if (!focus) store_->Flush();
  if (auto* reminders = app_->refs().notificationController) reminders->OnApplicationFocus(focus);
  // Time spent hidden is not game time.
  if (focus) lastTime_ = emscripten_get_now();
}

}  // namespace platform::web
