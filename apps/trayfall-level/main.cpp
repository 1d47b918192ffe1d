// trayfall-level: the level designer's tool. `check` reads baked level files and reports a summary
// or every problem; `solve` proves levels winnable and replays the proof on the real game;
// `generate` makes levels, one or a whole recipe's worth.

#include <iostream>
#include <string>
#include <vector>

#include "apps/trayfall-level/Commands.h"
#include "platform/app/CommandLine.h"

namespace {

// Goes to standard output when help is asked for and to standard error, after a message, when the
// command is wrong.
const char* const kUsageText =
    "usage: trayfall-level check [--palette FILE] FILE...\n"
    "       trayfall-level solve [--docks N] [--level N] [--script-out FILE] [--solutions DIR]\n"
    "                            [--max-states N] [--no-replay] FILE...\n"
    "       trayfall-level generate [options] --out FILE | --recipe FILE --out-dir DIR\n"
    "       trayfall-level render FILE -o FILE.png [--width N] | --sheet FILE.png FILE...\n"
    "       trayfall-level COMMAND --help\n"
    "\n"
    "check     reads baked level files and prints a summary or every problem with its key path\n"
    "solve     finds a winning order of taps with the docks the level number unlocks, replays it\n"
    "          on the real game and rates the level's difficulty\n"
    "generate  writes levels that are sound, winnable and need the docks\n"
    "render    draws a level as the game shows it at its start (native build only)\n"
    "\n"
    "exit status: 0 success, 1 a level is unsound, unwinnable or the replay disagrees, 2 usage\n";

}  // namespace

namespace level_tool {

// Returns the exit status so that a caller can report and leave in one statement. The caller
// passes the usage text of its own command.
int UsageError(const std::string& message, const char* usage) {
  std::cerr << "trayfall-level: " << message << "\n" << usage;
  return kUsage;
}

// Both limits are included in the range. On failure the message is already printed and into keeps
// its old value, so the caller only has to return kUsage. The limits must themselves fit an int,
// since the value is narrowed after the check.
bool WholeNumberOption(const std::string& option, const std::string& value, long long lo,
                       long long hi, int& into, const char* usage) {
  const auto n = platform::WholeNumber(value);
  if (!n || *n < lo || *n > hi) {
    UsageError(option + ": expected a whole number from " + std::to_string(lo) + " to " +
                   std::to_string(hi) + ", found " + value,
               usage);
    return false;
  }
  into = static_cast<int>(*n);
  return true;
}

// Runs before any parsing, so help is shown even when other arguments are wrong. It stops at "--",
// after which -h is a file name.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace level_tool

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return level_tool::UsageError("no command given", kUsageText);
  const std::string command = args[0];
  // Only the first word is looked at here. In "solve --help" the flag is left for Solve, which
  // prints its own usage.
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsageText;
    return level_tool::kOk;
  }
  // The commands expect only their own arguments: "solve a.json" hands over just a.json.
  args.erase(args.begin());
  if (command == "check") return level_tool::Check(args);
  if (command == "solve") return level_tool::Solve(args);
  if (command == "generate") return level_tool::Generate(args);
#if TF_LEVEL_RENDER
  if (command == "render") return level_tool::Render(args);
#else
  // The command stays known in a build without GL, so the user learns why it cannot run instead of
  // reading that it is unknown.
  if (command == "render")
    return level_tool::UsageError("render draws with GL, which this build of the tool lacks",
                                  kUsageText);
#endif
  return level_tool::UsageError("unknown command " + command, kUsageText);
}
