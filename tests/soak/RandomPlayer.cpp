/*
 * Writes a script line by line from weighted draws, with the generator and the stack count as its
 * only inputs, so equal inputs give equal text.
 */
#include "tests/soak/RandomPlayer.h"

#include <cstdio>
#include <string>

namespace soak {
namespace {

std::string Wait(double seconds) {
  char text[32];
  // Three decimals hold the whole milliseconds that Seconds returns.
  std::snprintf(text, sizeof text, "wait %.3f\n", seconds);
  return text;
}

std::string OneAction(SoakRandom& random, int stacks) {
  // The bounds are cumulative: 43 lies between 40 and 48 and gives a hit, 8 chances in 100; 98 and
  // 99 fall through to play-hard.
  const int roll = random.Below(100);
  // Drawn even for actions that name no stack; drawing it only when needed would change the script
  // of every seed.
  const std::string stack = std::to_string(random.Below(stacks));
  if (roll < 40) return "tap " + stack + "\n";
  if (roll < 48) return "hit " + stack + "\n";
  if (roll < 63) return Wait(random.Seconds(0.0, 0.2));
  if (roll < 73) return Wait(random.Seconds(0.3, 2.5));
  if (roll < 77) return "settle\n";
  if (roll < 81) return "replay\n";
  if (roll < 84) return "skip\n";
  if (roll < 88) return "back\n";
  if (roll < 91) return "settings\n";
  if (roll < 94) return "resume\n";
  if (roll < 96) {
    return std::string("toggle ") + (random.Chance(50) ? "sfx" : "haptic") +
           (random.Chance(50) ? " on\n" : " off\n");
  }
  if (roll < 98) return std::string("focus ") + (random.Chance(50) ? "1\n" : "0\n");
  return "play-hard\n";
}

}  // namespace

std::string RandomScript(SoakRandom& random, int stacks) {
  std::string script;
  const int actions = 30 + random.Below(50);
  for (int i = 0; i < actions; ++i) script += OneAction(random, stacks);
  return script;
}

}  // namespace soak
