/*
 * Turns the command line into a running desktop game and reports start-up failures as an exit
 * status with a message. What can fail without a window comes first: options, data folder,
 * content, script and store; the window, renderer and sound follow, and the app is built on top of
 * them. The app then runs either from a script or in a real-time loop that pumps events, steps the
 * game, draws when needed and gives unused frame time to background work. Both ways end with a
 * flush of the store.
 */
#include "platform/sdl/DesktopProgram.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "game/scene/GameContent.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DeviceLanguage.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/gl/GlPasses.h"
#include "platform/script/Script.h"
#include "platform/sdl/DataFolder.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowScriptHost.h"
#include "platform/storage/native/SqliteKeyValueStore.h"

namespace platform {

namespace {

constexpr int kFailure = 2;

// Everything the log says also goes to trayfall.log in the data folder, for a player to send.
class LogFile {
 public:
  // Truncating means the file holds the latest run only. If it cannot be opened, sink_ stays -1
  // and the program carries on without a log file.
  explicit LogFile(const std::string& path) : file_(path, std::ios::trunc) {
    if (!file_) return;
    sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
      file_ << "[" << engine::LogLevelName(line.level) << "] " << line.text << "\n";
      // Flushed line by line, so the lines before a crash are already out of the stream's buffer.
      file_.flush();
    });
  }
  // The sink writes through a captured this, so it has to be removed before file_ goes; a
  // destructor's body runs before its members are destroyed.
  ~LogFile() {
    if (sink_ >= 0) engine::Log::RemoveSink(sink_);
  }

 private:
  std::ofstream file_;
  int sink_ = -1;
};

// Plays by hand: frames at the display's pace (vsync), or paced to 60 a second without it. The
// game steps every frame; a frame is drawn and shown only when it shows something new.
void PlayByHand(SdlWindow& window, App& app) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const auto frame = std::chrono::microseconds(16667);
  // Forces a draw on the first pass, whatever the app says about needing one.
  bool shown = false;
  while (!app.quitRequested()) {
    AppEvents events = window.Pump();
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    glm::ivec2 size = window.drawableSize();
    app.Step(events, dt);
    if (app.NeedsDraw() || !shown) {
      app.Redraw(size.x, size.y);
      window.Swap();
      shown = true;
    }
    auto spent = Clock::now() - now;
    // A pass that took less than half a frame was not held up by the display, so it is paced here.
    // With 2 ms spent, 16.667 - 2 - 3 leaves about 11.7 ms of spare time; just under the 8.3 ms
    // limit it is still about 5.3 ms, so the budget stays positive.
    if (spent < frame / 2) {
      // The frame's time left over goes to the game's work between frames (the hint's search),
      // short of a margin for the next frame's own work, and the rest is slept.
      const auto margin = std::chrono::milliseconds(3);
      if (app.WantsSpareTime())
        app.UseSpareTime(std::chrono::duration<double, std::milli>(frame - spent - margin).count());
      // Measured again because the spare work has used part of the frame; if it used all of it,
      // there is no sleep.
      spent = Clock::now() - now;
      if (spent < frame) std::this_thread::sleep_for(frame - spent);
    }
  }
}

}  // namespace

std::string DesktopUsage() {
  return "usage: trayfall [--levels DIR] [--level-list FILE] [--store FILE] [--script FILE] "
         "[--seed N] [--lang zh|en]\n" +
         std::string(ContentUsage()) +
         "  --store FILE        SQLite store of progress and switches (default: progress.db in "
         "the data folder)\n"
         "  --script FILE       play these actions in the window, then end (see trayfall-sim "
         "--help; screenshot FILE.png writes the frame on screen)\n"
         "  --seed N            seed of the game's random generator (default: from the clock)\n"
         "  --lang zh|en        the interface's language, over the stored choice and the locale\n"
         "                      (default: the stored choice, else zh for a zh* LC_ALL/LC_MESSAGES/"
         "LANG, else en)\n"
         "data folder: $XDG_DATA_HOME/trayfall, else ~/.local/share/trayfall\n";
}

// Options may come in any order, and a repeated --store, --script, --lang or --seed replaces the
// earlier value. --help does not end the parse, so a bad option after it is still an error.
DesktopCommandLineResult ParseDesktopCommandLine(const std::vector<std::string>& args) {
  DesktopCommandLine options;
  CommandLine line(args);
  while (!line.done()) {
    // Kept as a copy, so an error can name the option after the parser has moved past it.
    const std::string arg = line.current();
    bool missing = false;
    if (line.Flag("--help") || line.Flag("-h")) {
      options.help = true;
    } else if (ContentOption(line, options.content, missing)) {
      if (missing) return {std::nullopt, arg + " needs a value"};
    } else if (auto v = line.Value("--store", missing)) {
      // An empty value is refused because an empty storeFile means "not given" and would quietly
      // select the default store.
      if (v->empty()) return {std::nullopt, arg + " needs a value"};
      options.storeFile = *v;
    } else if (auto v = line.Value("--script", missing)) {
      if (v->empty()) return {std::nullopt, arg + " needs a value"};
      options.scriptFile = *v;
    } else if (auto v = line.Value("--lang", missing)) {
      if (v->empty()) return {std::nullopt, arg + " needs a value"};
      options.language = *v;
    } else if (auto v = line.Value("--seed", missing)) {
      auto seed = UnsignedNumber(*v);
      if (!seed) return {std::nullopt, "--seed needs a whole number, 0 or more"};
      // An explicit 0 is accepted and acts like no --seed at all, since 0 is also the field's
      // default.
      options.seed = *seed;
    } else if (missing && arg == "--seed") {
      // Reached when the option was recognised but nothing followed it: Value gives no result, so
      // the chain falls through to here with missing set.
      return {std::nullopt, "--seed needs a whole number, 0 or more"};
    } else if (missing) {
      return {std::nullopt, arg + " needs a value"};
    } else {
      return {std::nullopt, "unknown option " + arg};
    }
  }
  return {options, ""};
}

// The order of the locals is also the order of lifetimes: they are destroyed in reverse, so the
// app goes first, then the sound, the renderer's passes, the window with its GL context, the store
// and last the log. The app holds plain pointers to several of these, so a new local it uses must
// be declared above it.
int RunDesktopProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseDesktopCommandLine(args);
  if (!parsed.options) {
    err << "trayfall: " << parsed.error << "\n" << DesktopUsage();
    return kFailure;
  }
  const DesktopCommandLine& options = *parsed.options;
  if (options.help) {
    out << DesktopUsage();
    return 0;
  }

  const std::string dataFolder = UserDataFolder();
  if (dataFolder.empty()) {
    err << "trayfall: no data folder: set HOME or XDG_DATA_HOME to an absolute path\n";
    return kFailure;
  }
  std::error_code made;
  // A folder that already exists is not an error here; with the error_code overload, file system
  // failures come back in made instead of being thrown.
  std::filesystem::create_directories(dataFolder, made);
  if (made) {
    err << "trayfall: cannot create the data folder " << dataFolder << ": " << made.message()
        << "\n";
    return kFailure;
  }
  LogFile log(dataFolder + "/trayfall.log");

  std::unique_ptr<game::GameContent> content;
  Script script;
  try {
    content = LoadContent(options.content);
    // Thrown so that a bad language is reported by the same handler as content or a script that
    // fails to load.
    if (std::string problem = CheckLanguageOption(content->strings, options.language);
        !problem.empty())
      throw std::runtime_error(problem);
    if (!options.scriptFile.empty()) script = LoadScript(options.scriptFile);
  } catch (const std::exception& e) {
    err << "trayfall: " << e.what() << "\n";
    return kFailure;
  }

  // Never a silent fresh start: a store that cannot be opened ends the run before playing.
  const std::string storeFile =
      options.storeFile.empty() ? dataFolder + "/progress.db" : options.storeFile;
  auto opened = platform::storage::SqliteKeyValueStore::Open(storeFile);
  if (!opened) {
    err << "trayfall: cannot open the store " << storeFile << ": " << opened.error << "\n";
    return kFailure;
  }

  SdlWindow window;
  std::string problem;
  WindowOptions windowOptions;
  // A scripted run does not wait for the display between frames; play by hand does.
  windowOptions.vsync = options.scriptFile.empty();
  switch (window.Open(windowOptions, &problem)) {
    case SdlWindow::OpenResult::NoDisplay:
      err << "trayfall: no display to open a window on (" << problem
          << "); `make sim` plays the game headless\n";
      return kFailure;
    case SdlWindow::OpenResult::NoContext:
      err << "trayfall: no OpenGL ES 3.0 context for the window: " << problem << "\n";
      return kFailure;
    case SdlWindow::OpenResult::Opened:
      break;
  }
  GlPasses passes;
  if (!passes.Init(&problem)) {
    err << "trayfall: the renderer cannot start: " << problem << "\n";
    return kFailure;
  }
  audio::OpenAlAudio sound;
  sound.Init();  // without a device the game plays silently; Init logged why

  LanguageForRun language(EnvironmentLocale(), options.language);
  AppSetup setup;
  setup.content = std::move(content);
  // A borrowed pointer: opened keeps ownership and is used again for the flush after play.
  setup.store = opened.store.get();
  setup.dataPath = dataFolder;
  glm::ivec2 size = window.drawableSize();
  setup.screenWidth = size.x;
  setup.screenHeight = size.y;
  setup.seed = options.seed;
  App app(std::move(setup));
  app.AddPass(&passes);
  app.SetAudio(&sound);

  int status = 0;
  if (options.scriptFile.empty()) {
    // The window's first Pump carries the drawable size, so the app gets it in a frame of zero
    // game time before the timed loop starts.
    app.Frame(window.Pump(), 0.0, size.x, size.y);
    PlayByHand(window, app);
  } else {
    try {
      WindowScriptHost host(window, app);
      host.Play(script);
    } catch (const ScriptError& e) {
      err << "trayfall: " << e.what() << "\n";
      // Recorded rather than returned, so the progress made before the failing action is still
      // flushed.
      status = kFailure;
    }
  }
  opened.store->Flush();
  return status;
}

}  // namespace platform
