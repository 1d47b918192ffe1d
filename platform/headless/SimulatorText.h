#pragma once
// The simulator's records as lines for people: one line per happening, and a few lines for the
// final state.

#include <string>

#include "platform/headless/Simulator.h"

namespace platform {

// "  1.250  event      ActionGameWin"; a state record gives several lines.
std::string HumanText(const Simulator::Record& record);

// The record as one line of JSON. Text that is not valid UTF-8 (a stored value cut inside a
// character, bytes written by something else) shows each byte that is not part of a whole
// character as the four characters \xNN, so the line stays JSON and the run goes on.
std::string JsonLine(const Simulator::Record& record);

// One line about the final state: "level 3 (file 3): won at 12.5 s".
std::string SummaryLine(const Simulator::Record& state);

}  // namespace platform
