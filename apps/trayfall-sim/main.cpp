// trayfall-sim: the game headless, played from a script; see platform/headless/SimulatorProgram.h.
#include <iostream>
#include <string>
#include <vector>

#include "platform/headless/SimulatorProgram.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return platform::RunSimulatorProgram(args, std::cout, std::cerr);
}
