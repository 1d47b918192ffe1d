// trayfall-level: the level designer's tool. `check` reads baked level files and reports, per
// file, a one-line summary or every problem found. The checking itself is game::CheckLevelFile.

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/storage/Json.h"
#include "game/content/AllColors.h"
#include "game/content/LevelCheck.h"
#include "game/scene/GameContent.h"

namespace {

constexpr int kSound = 0;
constexpr int kUnsound = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: trayfall-level check [--palette FILE] FILE...\n"
    "       trayfall-level --help\n"
    "\n"
    "check   reads baked level files and prints, per file, a one-line summary (name, hard or not,\n"
    "        trays per layer, stacks, plates and targets per colour, mystery stacks and trays,\n"
    "        twin pairs) or every problem found, each with its key path. Warnings about the\n"
    "        layout follow either and do not change the exit status.\n"
    "\n"
    "options:\n"
    "  --palette FILE   the palette to check colours against (default: the bundled palette)\n"
    "  --help, -h       this text\n"
    "\n"
    "exit status: 0 every file is sound, 1 a file has a problem or cannot be read, 2 usage error\n";

int UsageError(const std::string& message) {
  std::cerr << "trayfall-level: " << message << "\n" << kUsageText;
  return kUsage;
}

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

int Check(const std::vector<std::string>& args) {
  std::string paletteFile = game::GameContentPaths::Bundled().paletteFile;
  std::vector<std::string> files;
  bool optionsDone = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsDone || arg.empty() || arg[0] != '-' || arg == "-") {
      files.push_back(arg);
    } else if (arg == "--") {
      optionsDone = true;
    } else if (arg == "--palette") {
      if (i + 1 == args.size()) return UsageError("--palette needs a file");
      paletteFile = args[++i];
    } else if (arg.rfind("--palette=", 0) == 0) {
      paletteFile = arg.substr(std::strlen("--palette="));
    } else {
      return UsageError("unknown option " + arg);
    }
  }
  if (files.empty()) return UsageError("check needs at least one level file");

  game::AllColors palette;
  auto paletteText = game::ReadTextFile(paletteFile);
  if (!paletteText) {
    std::cerr << "trayfall-level: " << paletteFile << ": cannot be read\n";
    return kUnsound;
  }
  try {
    palette = game::AllColors::Load({paletteFile, *paletteText});
  } catch (const engine::JsonReadError& error) {
    std::cerr << "trayfall-level: " << error.what() << "\n";
    return kUnsound;
  }

  int status = kSound;
  for (const std::string& file : files) {
    game::LevelCheckResult result;
    if (auto text = game::ReadTextFile(file)) {
      result = game::CheckLevelFile({file, *text}, palette);
    } else {
      result.problems.push_back({"", "cannot be read"});
    }
    Print(file, result);
    if (!result.sound()) status = kUnsound;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("no command given");
  const std::string command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsageText;
    return kSound;
  }
  args.erase(args.begin());
  if (command == "check") {
    for (const std::string& arg : args) {
      if (arg == "--") break;
      if (arg == "--help" || arg == "-h") {
        std::cout << kUsageText;
        return kSound;
      }
    }
    return Check(args);
  }
  return UsageError("unknown command " + command);
}
