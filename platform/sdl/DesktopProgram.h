#pragma once
// The trayfall program, callable from tests for its command line and start-up failures:
//
//   trayfall [--levels DIR] [--level-list FILE] [--store FILE] [--script FILE] [--seed N]
//            [--lang zh|en]
//
// Progress and switches live in an SQLite store, by default <data folder>/progress.db (see
// DataFolder.h); the game's own files and the log go to the same folder.
//
// Exit status: 0 when the window was closed or the game quit (or the script ended); 2 for a bad
// command line, content that cannot be loaded, a store that cannot be opened, no display, no
// OpenGL ES 3 context, a part of the renderer that fails (a shader, the glyph atlas), or a bad
// script line. Each failure is one clear message on `err`, naming what failed.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/StartUp.h"

namespace platform {

struct DesktopCommandLine {
  ContentOptions content;
  std::string storeFile;   // empty: progress.db in the data folder
  std::string scriptFile;  // empty: play by hand
  std::uint64_t seed = 0;  // 0: from the clock
  std::string language;    // --lang; empty: the stored choice, else the device's
  bool help = false;
};

struct DesktopCommandLineResult {
  std::optional<DesktopCommandLine> options;
  std::string error;
};
DesktopCommandLineResult ParseDesktopCommandLine(const std::vector<std::string>& args);
std::string DesktopUsage();

int RunDesktopProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace platform
