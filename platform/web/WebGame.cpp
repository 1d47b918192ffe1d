#include "platform/web/WebGame.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/content/StringKeys.h"
#include "game/content/Strings.h"
#include "game/level/LevelManager.h"
#include "game/scene/GameContent.h"
#include "game/scene/GameLife.h"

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
// Work done in the page's idle time between frames, a few milliseconds at a time, until its step
// answers that it is done: the sound bank (job 0) and the hint's search (job 1). Where the browser
// has no idle callbacks, a short timer takes their place. `timeout` bounds the wait for idle time
// on a busy page.
EM_JS(void, tf_page_in_idle_time, (int job, int timeout), {
  var idle = globalThis["requestIdleCallback"];
  function schedule() {
    if (idle) idle(step, {"timeout" : timeout});
    else setTimeout(step, 4);
  }
  function step(deadline) {
    var ms = deadline ? deadline["timeRemaining"]() : 4;
    if (_tf_web_idle_step(job, Math.max(1, Math.min(ms, 8)))) schedule();
  }
  schedule();
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void tf_web_page_hidden() {
  if (platform::web::WebGame::instance) platform::web::WebGame::instance->OnFocus(false);
}

// Answers whether the job wants more idle time.
extern "C" EMSCRIPTEN_KEEPALIVE int tf_web_idle_step(int job, double milliseconds) {
  auto* game = platform::web::WebGame::instance;
  if (!game) return 0;
  return (job == 0 ? !game->SoundStep(milliseconds / 1000.0) : game->SpareStep(milliseconds)) ? 1
                                                                                              : 0;
}

namespace platform::web {
namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (WebGame::instance) WebGame::instance->OnFocus(!event->hidden);
  return EM_FALSE;
}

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
  // The shaders compile in the GPU process while the content is read, the scene built and its
  // first step taken; the renderer's set-up in the first frame then waits for them once.
  passes_ = std::make_unique<GlPasses>(std::string(kAssetsDir) + "/ui/glyphs.atlas");
  passes_->StartPrograms();
  double mark = emscripten_get_now();
  auto lap = [&mark](double& into) {
    const double now = emscripten_get_now();
    into = now - mark;
    mark = now;
  };
  std::unique_ptr<game::GameContent> content;
  try {
    // Of the levels only the one the start builds is read now; each other when it is built, and
    // the level list when the game first cycles over it.
    content = game::GameContent::Load(game::GameContentPaths::In(kAssetsDir),
                                      game::LevelReading::WhenBuilt);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Content: ") + error.what());
    ShowError("The game's content could not be read. Reload the page to try again.");
    return false;
  }
  lap(startTimes_.content);
  store_ = std::make_unique<platform::storage::LocalStorageKeyValueStore>();
  platform::storage::LocalStorageKeyValueStore::RequestPersistence();

  // The interface speaks the browser's language unless the player chose another in the settings.
  game::Strings::SetDeviceLocale(BrowserLanguage());
  FollowCanvas();
  AppSetup setup;
  setup.content = std::move(content);
  setup.store = store_.get();
  setup.dataPath = "/data";
  setup.assetsDir = kAssetsDir;
  setup.screenWidth = canvas_.width;
  setup.screenHeight = canvas_.height;
  app_ = std::make_unique<App>(std::move(setup));
  engine::Services::InstallHaptics(&haptics_);
  lap(startTimes_.scene);
  // The renderer is set up in the first frame, after the game's first step (SetUpRenderer).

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
  // The renderer needs nothing beyond WebGL 2 itself: no extension list is asked for and no
  // extension switched on at start but one that only changes how the shaders compile.
  attributes.enableExtensionsByDefault = EM_FALSE;
  // The page asked the canvas for WebGL 2 with these same attributes, so this is that context.
  context_ = emscripten_webgl_create_context("#canvas", &attributes);
  if (context_ <= 0) return false;
  if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  // Where the browser has it, the GPU process compiles the shaders side by side, on threads of
  // its own; without it, one after the other. Either way the game is the same.
  emscripten_webgl_enable_extension(context_, "KHR_parallel_shader_compile");
  return true;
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

// The sound device is opened in idle time after the first frame is on screen, and its clips are
// made in idle time after that (SoundStep), the music last: nothing holds back the first picture or
// the first tap, and browsers keep sound silent until the first touch anyway. A sound asked for
// before its clip is ready is skipped.
void WebGame::StartSound() { tf_page_in_idle_time(0, 250); }

bool WebGame::SoundStep(double seconds) {
  ++changes_;
  if (!sound_) {
    // The first piece of idle time opens the device (the browser's first audio context is slow
    // to make); the later ones read the recipes and make the clips.
    const double start = emscripten_get_now();
    sound_ = std::make_unique<audio::OpenAlAudio>(std::string(kAssetsDir) + "/sounds");
    const bool device = sound_->Open();
    startTimes_.sound = emscripten_get_now() - start;
    if (!device) return true;
    app_->SetAudio(sound_.get());
    return false;
  }
  const bool done = sound_->RenderStep(seconds);
  // The music is made last, so the game's own start of it (when the output arrived) found no clip
  // yet and was skipped: it is asked again, the same way, once the whole bank is there.
  if (done && startTimes_.soundReady == 0.0) {
    startTimes_.soundReady = emscripten_get_now();
    if (app_->started()) game::StartMusic(app_->refs());
  }
  return done;
}

// The hint's search gets the idle time between frames as well as its share of each frame, so an
// answer comes about as soon as the search itself takes, while a touch still waits at most one
// slice.
bool WebGame::SpareStep(double milliseconds) {
  ++changes_;
  const bool more = !quit_ && app_->UseSpareTime(milliseconds);
  spareWanted_ = more;
  return more;
}

void WebGame::Frame() {
  if (quit_) return;
  ++changes_;
  FollowCanvas();
  if (BackPressed()) input_.QueueBack();
  if (sound_ && !events_.touches.empty()) sound_->Resume();
  double now = emscripten_get_now();
  double dt = (now - lastTime_) / 1000.0;
  lastTime_ = now;
  // The game steps every frame; the picture is drawn only when it changed.
  app_->Step(events_, dt);
  if (frames_ == 0 && !SetUpRenderer()) return;
  if (app_->NeedsDraw()) {
    app_->Redraw(canvas_.width, canvas_.height);
    ++drawnFrames_;
  }
  if (frames_ == 0) startTimes_.firstFrame = emscripten_get_now() - now - startTimes_.renderer;
  events_.Clear();
  stacks_.Refresh(app_->refs().levelManager);
  if (frames_++ == 0) NotifyFirstFrame();
  if (frames_ == 2) StartSound();
  if (!spareWanted_ && app_->WantsSpareTime()) {
    spareWanted_ = true;
    tf_page_in_idle_time(1, 50);
  }
  if (app_->quitRequested()) ShowQuit();
}

// The renderer waits for its shaders, which the GPU process has been compiling since the context
// was made: set up after the first step of the game, only just before the first picture, that
// wait is as short as it gets. A renderer that cannot start stops the game with the reason.
bool WebGame::SetUpRenderer() {
  const double start = emscripten_get_now();
  std::string error;
  if (!passes_->Init(&error)) {
    engine::Log::Error("Renderer: " + error);
    ShowError("The game cannot draw in this browser. Details are in the browser's console.");
    quit_ = true;
    return false;
  }
  app_->AddPass(passes_.get());
  startTimes_.renderer = emscripten_get_now() - start;
  return true;
}

// A page cannot close itself: after the game's quit (the reminders are set), the store is written
// out, the game stops stepping and the page says that progress was saved. Playing again loads the
// page anew, which starts from the stored progress as any later visit would.
void WebGame::ShowQuit() {
  quit_ = true;
  store_->Flush();
  ShowSaved(game::Strings::Get(game::keys::kSavedCaption),
            game::Strings::Get(game::keys::kSavedText),
            game::Strings::Get(game::keys::kSavedPlayAgain));
}

void WebGame::OnFocus(bool focus) {
  if (!app_) return;
  ++changes_;
  if (!focus) store_->Flush();
  // The news goes through the shared loop's rule (it waits for the game's start) at once: a
  // hidden page gets no frames to carry it.
  app_->FocusChanged(focus);
  // Time spent hidden is not game time, and the picture is drawn again on return.
  if (focus) {
    lastTime_ = emscripten_get_now();
    events_.redraw = true;
  }
}

}  // namespace platform::web
