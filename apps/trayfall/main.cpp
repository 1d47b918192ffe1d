// trayfall: the game in a desktop window; see platform/sdl/DesktopProgram.h.
#include <iostream>
#include <string>
#include <vector>

#include "platform/sdl/DesktopProgram.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return platform::RunDesktopProgram(args, std::cout, std::cerr);
}
