/*
 * Runs the command-line simulator from arguments to exit status. The arguments are parsed into
 * options, then content, language, notification settings and script are checked before a store is
 * opened or a game built. The chosen output format becomes a sink that prints records as the
 * simulator emits them. Problems go to the error stream, and the status tells bad input apart from
 * a run that failed.
 */
#include "platform/headless/SimulatorProgram.h"

#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/content/LevelFiles.h"
#include "game/notifications/NotificationSettings.h"
#include "game/scene/GameContent.h"
#include "platform/app/DeviceLanguage.h"
#include "platform/headless/Simulator.h"
#include "platform/headless/SimulatorText.h"

#ifndef __EMSCRIPTEN__
#include "platform/storage/native/SqliteKeyValueStore.h"
#endif

namespace platform {

namespace {

constexpr int kBadInput = 2;
// For exceptions during the run other than a ScriptError; input problems use the status above.
constexpr int kFailure = 1;

// The settings asset would be logged and left out by the game; here a bad one ends the run.
void CheckNotificationSettings(const std::string& file) {
  auto text = game::ReadTextFile(file);
  if (!text) throw std::runtime_error(file + ": cannot be read");
  // The parsed settings are thrown away: this only checks the file, and the simulator is later
  // given its path.
  Notification::Scripts::NotificationSettings probe;
  // Missing keys keep their defaults, so a file that sets only a few fields passes as long as the
  // resulting settings have no content problem.
  engine::FromJsonText(*text, probe, {file, engine::MissingKeys::KeepDefault});
  if (std::string problem = probe.ContentProblem(); !problem.empty())
    throw std::runtime_error(file + ": " + problem);
}

}  // namespace

// The text is written by hand, apart from the content options and script actions, so a new option
// must be added both here and in the parser. The explicit std::string lets the literals around it
// be joined with +.
std::string SimulatorUsage() {
  return "usage: trayfall-sim [--levels DIR] [--level-list FILE] [--store FILE] [--seed N] [--fps "
         "N]\n"
         "                    [--notification-settings FILE] [--lang zh|en] [--script FILE|-] "
         "[--json] [--summary]\n" +
         std::string(ContentUsage()) +
         "  --store FILE        SQLite key-value store, so progress carries across runs (default: "
         "memory)\n"
         "  --seed N            seed of the engine's random generator (default 1)\n"
         "  --fps N             frames per second of game time (default 60)\n"
         "  --notification-settings FILE\n                      the reminders' configuration "
         "(default: bundled)\n"
         "  --lang zh|en        the interface's language, over the stored choice and the "
         "locale\n"
         "                      (default: the stored choice, else zh for a zh* LC_ALL/LC_MESSAGES/"
         "LANG, else en)\n"
         "  --script FILE|-     actions, one per line, '#' starts a comment (default: none, only a "
         "settle)\n"
         "  --json              one JSON object per line for every happening, then the state\n"
         "  --summary           only one line: the level and its result\n"
         "script actions:\n" +
         ActionHelp();
}

// Reads the arguments from left to right and stops at the first problem, returned with no options
// set. Help is only noted, so a bad option after it is still reported.
CommandLineResult ParseSimulatorCommandLine(const std::vector<std::string>& args) {
  SimulatorCommandLine options;
  CommandLine line(args);
  while (!line.done()) {
    const std::string arg = line.current();
    bool missing = false;
    // Returns whether the option was recognised, not whether its value is usable. An empty value
    // sets the missing flag and still returns true, so the chain stops at this option and reports
    // that it needs a value.
    const auto file = [&](const char* name, std::string& into) {
      auto v = line.Value(name, missing);
      if (v && v->empty()) missing = true;
      if (v && !v->empty()) into = *v;
      return v.has_value();
    };
    if (line.Flag("--json")) {
      options.json = true;
    } else if (line.Flag("--summary")) {
      options.summary = true;
    } else if (line.Flag("--help") || line.Flag("-h")) {
      options.help = true;
    } else if (ContentOption(line, options.content, missing) ||
               file("--store", options.storeFile) || file("--script", options.scriptFile) ||
               file("--notification-settings", options.notificationSettingsFile) ||
               file("--lang", options.language)) {
      if (missing) return {std::nullopt, arg + " needs a value"};
    } else if (auto v = line.Value("--seed", missing)) {
      auto seed = UnsignedNumber(*v);
      if (!seed) return {std::nullopt, "--seed needs a whole number, 0 or more"};
      options.seed = *seed;
    } else if (auto v = line.Value("--fps", missing)) {
      auto fps = UnsignedNumber(*v);
      // The range is checked on the wide number before the cast, so a huge value cannot wrap into
      // an acceptable int. Both 0 and 1001 are refused.
      if (!fps || *fps < 1 || *fps > 1000)
        return {std::nullopt, "--fps needs a whole number from 1 to 1000"};
      options.fps = static_cast<int>(*fps);
    } else if (missing && arg == "--seed") {
      // Reached when the option was there but its value was not. The numeric options repeat their
      // own wording here, so a missing value and a malformed one give the same message.
      return {std::nullopt, "--seed needs a whole number, 0 or more"};
    } else if (missing && arg == "--fps") {
      return {std::nullopt, "--fps needs a whole number from 1 to 1000"};
    } else if (missing) {
      return {std::nullopt, arg + " needs a value"};
    } else {
      return {std::nullopt, "unknown option " + arg};
    }
  }
  // Checked after the loop, so the order of the two flags does not matter.
  if (options.json && options.summary)
    return {std::nullopt, "--json and --summary exclude each other"};
  return {options, ""};
}

int RunSimulatorProgram(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
  CommandLineResult parsed = ParseSimulatorCommandLine(args);
  if (!parsed.options) {
    err << "trayfall-sim: " << parsed.error << "\n" << SimulatorUsage();
    return kBadInput;
  }
  const SimulatorCommandLine& options = *parsed.options;
  if (options.help) {
    out << SimulatorUsage();
    return 0;
  }

  std::unique_ptr<game::GameContent> content;
  Script script;
  try {
    // The content comes first because the language option is checked against its strings. A
    // failure anywhere in this block returns before the store is opened, so bad input leaves the
    // store file untouched.
    content = LoadContent(options.content);
    if (std::string problem = CheckLanguageOption(content->strings, options.language);
        !problem.empty())
      throw std::runtime_error(problem);
    if (!options.notificationSettingsFile.empty())
      CheckNotificationSettings(options.notificationSettingsFile);
    // Without a script file, a one-action script is parsed in its place, so the run below has a
    // single path for both cases.
    script = options.scriptFile.empty() ? ParseScript("settle\n", "(no script)")
                                        : LoadScript(options.scriptFile);
  } catch (const std::exception& e) {
    err << "trayfall-sim: " << e.what() << "\n";
    return kBadInput;
  }

  SimulatorOptions simOptions;
  simOptions.seed = options.seed;
  simOptions.fps = options.fps;
  simOptions.notificationSettingsFile = options.notificationSettingsFile;
#ifndef __EMSCRIPTEN__
  // Owns the store that the options refer to by raw pointer. Declared at function level so that it
  // outlives the simulator, which is created further down.
  std::unique_ptr<platform::storage::SqliteKeyValueStore> fileStore;
  if (!options.storeFile.empty()) {
    auto opened = platform::storage::SqliteKeyValueStore::Open(options.storeFile);
    if (!opened) {
      err << "trayfall-sim: cannot open the store: " << opened.error << "\n";
      return kBadInput;
    }
    fileStore = std::move(opened.store);
    simOptions.store = fileStore.get();
  }
#else
  if (!options.storeFile.empty()) {
    err << "trayfall-sim: --store " << options.storeFile << ": no file store in the web build\n";
    return kBadInput;
  }
#endif

  Simulator::Sink sink;
  if (options.json) {
    sink = [&out](const Simulator::Record& r) { out << JsonLine(r) << "\n"; };
  } else if (options.summary) {
    sink = [&out](const Simulator::Record& r) {
      // The other records are dropped, and since Run emits the state last, this prints one line at
      // the end.
      if (r.value("type", "") == "state") out << SummaryLine(r) << "\n";
    };
  } else {
    sink = [&out](const Simulator::Record& r) { out << HumanText(r) << "\n"; };
  }

  // Declared outside the try block so that it exists before the simulator and until after its
  // destruction.
  LanguageForRun language(EnvironmentLocale(), options.language);
  // The log reaches the output as records; stderr would only repeat it out of order.
  engine::Log::SetStderrEnabled(false);
  int status = 0;
  try {
    // Local to the try block, so its observers are gone before a handler runs and before stderr
    // logging is switched back on.
    Simulator simulator(std::move(content), simOptions, sink);
    simulator.Run(script);
  } catch (const ScriptError& e) {
    // The more specific handler has to come first, or the general one below would take script
    // errors and return the wrong status. Records printed before the error stay in the output.
    err << "trayfall-sim: " << e.what() << "\n";
    status = kBadInput;
  } catch (const std::exception& e) {
    err << "trayfall-sim: the run failed: " << e.what() << "\n";
    status = kFailure;
  }
  engine::Log::SetStderrEnabled(true);
  out.flush();
  return status;
}

}  // namespace platform
