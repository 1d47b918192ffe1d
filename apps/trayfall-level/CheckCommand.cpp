// trayfall-level check: the checking itself is game::CheckLevelFile.

#include <cstring>
#include <iostream>

#include "apps/trayfall-level/Commands.h"
#include "engine/storage/Json.h"
#include "game/content/AllColors.h"
#include "game/content/LevelCheck.h"
#include "game/scene/GameContent.h"

namespace level_tool {
namespace {

const char* const kCheckUsage =
    "usage: trayfall-level check [--palette FILE] FILE...\n"
    "\n"
    "Reads baked level files and prints, per file, a one-line summary (name, hard or not, trays\n"
    "per layer, stacks, plates and targets per colour, mystery stacks and trays, twin pairs) or\n"
    "every problem found, each with its key path. Warnings about the layout follow either and do\n"
    "not change the exit status.\n"
    "\n"
    "options:\n"
    "  --palette FILE   the palette to check colours against (default: the bundled palette)\n"
    "  --help, -h       this text\n"
    "\n"
    "exit status: 0 every file is sound, 1 a file has a problem or cannot be read, 2 usage error\n";

// The headline goes first and the warnings last, after either outcome, so warnings can follow a
// file reported as ok. All of it goes to stdout; stderr is kept for usage and palette errors.
void Print(const std::string& file, const game::LevelCheckResult& result) {
  if (result.sound()) {
    std::cout << file << ": ok: " << result.summary << "\n";
  } else {
    const std::size_t n = result.problems.size();
    std::cout << file << ": " << n << (n == 1 ? " problem" : " problems") << "\n";
    for (const game::LevelProblem& problem : result.problems)
      std::cout << "  " << problem.Text() << "\n";
  }
  for (const game::LevelProblem& warning : result.warnings)
    std::cout << "  warning: " << warning.Text() << "\n";
}

}  // namespace

// Parses all arguments before reading any file, so a usage error leaves no partial report. The
// palette is loaded once and shared by the checks of all the files.
int Check(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    std::cout << kCheckUsage;
    return kOk;
  }
  std::string paletteFile = game::GameContentPaths::Bundled().paletteFile;
  std::vector<std::string> files;
  bool optionsDone = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as file names, and after "--" so does everything
    // else: in "-- -a.json" the second argument is a file, not an unknown option.
    if (optionsDone || arg.empty() || arg[0] != '-' || arg == "-") {
      files.push_back(arg);
    } else if (arg == "--") {
      optionsDone = true;
    } else if (arg == "--palette") {
      // The value is whatever argument comes next, even one that starts with a dash.
      if (i + 1 == args.size()) return UsageError("--palette needs a file", kCheckUsage);
      paletteFile = args[++i];
    } else if (arg.rfind("--palette=", 0) == 0) {
      paletteFile = arg.substr(std::strlen("--palette="));
    } else {
      return UsageError("unknown option " + arg, kCheckUsage);
    }
  }
  if (files.empty()) return UsageError("check needs at least one level file", kCheckUsage);

  game::AllColors palette;
  auto paletteText = game::ReadTextFile(paletteFile);
  if (!paletteText) {
    std::cerr << "trayfall-level: " << paletteFile << ": cannot be read\n";
    // Without a palette no level can be checked, so this ends the command before the first file,
    // with the status of a failed check and not of a usage error.
    return kFailed;
  }
  try {
    palette = game::AllColors::Load({paletteFile, *paletteText});
  } catch (const engine::JsonReadError& error) {
    std::cerr << "trayfall-level: " << error.what() << "\n";
    return kFailed;
  }

  int status = kOk;
  for (const std::string& file : files) {
    game::LevelCheckResult result;
    if (auto text = game::ReadTextFile(file)) {
      result = game::CheckLevelFile({file, *text}, palette);
    } else {
      // An unreadable level becomes a problem with an empty key path, so it is printed and counted
      // like the others and the remaining files are still checked.
      result.problems.push_back({"", "cannot be read"});
    }
    Print(file, result);
    // The status only ever goes from success to failure here; a sound file after a bad one does
    // not reset it.
    if (!result.sound()) status = kFailed;
  }
  return status;
}

}  // namespace level_tool
