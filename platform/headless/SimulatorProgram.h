#pragma once
// The trayfall-sim program, callable from tests: parses the command line, loads the content, the
// store and the script, runs the simulator and prints what happened.
//
//   trayfall-sim [--levels DIR] [--level-list FILE] [--store FILE] [--seed N] [--fps N]
//                [--notification-settings FILE] [--script FILE|-] [--json] [--summary]
//
// Exit status: 0 after a run (whatever its result), 2 for a bad command line, an unreadable or
// bad content file, a store that cannot be opened, or a bad script line (the message names the
// file and the line, or the file and the key path).

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/StartUp.h"

namespace platform {

struct SimulatorCommandLine {
  ContentOptions content;
  std::string storeFile;  // empty: a memory store
  std::uint64_t seed = 1;
  int fps = 60;
  std::string notificationSettingsFile;  // empty: the bundled asset
  std::string scriptFile;  // empty: no script (the start and a settle); "-": standard input
  std::string language;    // --lang; empty: the stored choice, else the device's
  bool json = false;
  bool summary = false;  // only the one-line result
  bool help = false;
};

// The parsed command line, or the problem with it.
struct CommandLineResult {
  std::optional<SimulatorCommandLine> options;
  std::string error;
};
CommandLineResult ParseSimulatorCommandLine(const std::vector<std::string>& args);
std::string SimulatorUsage();

// `args` without the program name. Writes the records to `out`, problems to `err`.
int RunSimulatorProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace platform
