#pragma once
// The simulator's records as lines for people: one line per happening, and a few lines for the
// final state.

#include <string>

#include "platform/headless/Simulator.h"

namespace platform {

// "  1.250  event      ActionGameWin"; a state record gives several lines.
std::string HumanText(const Simulator::Record& record);

// One line about the final state: "level 3 (file 3): won at 12.5 s".
std::string SummaryLine(const Simulator::Record& state);

}  // namespace platform
