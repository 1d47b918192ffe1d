// trayfall-level solve: proves levels winnable with their docks and replays each proof on the
// real game (tools/LevelJob.h).

#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/trayfall-level/Commands.h"
#include "apps/trayfall-level/Progress.h"
#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "platform/app/CommandLine.h"
#include "tools/LevelJob.h"
#include "tools/Players.h"

namespace level_tool {
namespace {

const char* const kSolveUsage =
    "usage: trayfall-level solve [--docks N] [--level N] [--script-out FILE] [--solutions DIR]\n"
    "                            [--max-states N] [--no-replay] [--players] FILE...\n"
    "\n"
    "Finds a winning order of taps for each level as a patient player plays it (every tap's\n"
    "flights settle before the next), or says that none exists, then replays the order on the\n"
    "real game, headless: any difference between the solver's model and the game is an error.\n"
    "Per file it prints the taps, the plates that had to wait in docks, the most waiting at once,\n"
    "and the difficulty: the share of the targets the greedy player (seeded, 200 plays) leaves\n"
    "unserved. With --players it also prints the win rates of the greedy, careful and pace\n"
    "players (docs/levels.md).\n"
    "\n"
    "options:\n"
    "  --docks N         unlocked docks, 1 to 5 (default: what the level number unlocks: 3 below\n"
    "                    level 4, 4 up to level 8, 5 from level 9)\n"
    "  --level N         the level number (default: the number in the file's name, else 1)\n"
    "  --script-out FILE write the winning script (simulator actions) there; one FILE only\n"
    "  --solutions DIR   write each winning script as DIR/<level number>.sim\n"
    "  --max-states N    states the search may visit before it gives up (default 3000000)\n"
    "  --no-replay       skip the replay on the game\n"
    "  --players         the three players' win rates, each over its fixed number of plays\n"
    "  --help, -h        this text\n"
    "\n"
    "exit status: 0 every level is won and its replay agrees, 1 otherwise, 2 usage error\n";

// Zero in docks or level means the option was not given, and the parser refuses a typed 0, so the
// two cannot be confused. A given level beats the number in each file's name. Everything in proof
// goes to ProveLevel as it stands.
struct SolveArgs {
  int docks = 0;
  int level = 0;
  std::string scriptOut;
  std::string solutionsDir;
  tools::ProofOptions proof;
  bool players = false;
  std::vector<std::string> files;
};

// Builds the one-line result without printing it, so the caller decides where it goes. Solve calls
// it only for a proof that has no problems, so here a level that is not won means the search
// itself ended without a win.
std::string Describe(const tools::LevelProof& proof) {
  std::ostringstream line;
  const tools::Solution& s = proof.solution;
  if (!s.won()) {
    // The two failures must stay apart. NoWin says that no order exists with these docks, while
    // the other case says only that none turned up in the states visited, so a larger --max-states
    // may still find one.
    if (s.verdict == tools::Solution::Verdict::NoWin) {
      line << "no winning order exists with " << proof.docks << " docks (" << s.states
           << " states searched)";
    } else {
      line << "no winning order found within " << s.states << " states";
    }
    return line.str();
  }
  line << "won in " << s.taps.size() << " taps with " << proof.docks << " docks, " << s.waitedPlates
       << " plates waited in docks (at most " << s.peakDocked << " at once), difficulty "
       << proof.difficulty.figure << " (" << proof.difficulty.losses << " of "
       << proof.difficulty.playouts << " greedy plays lose), " << s.states << " states searched";
  // With --no-replay there is no verdict of the game to report, so the line ends after the state
  // count instead of claiming agreement.
  if (proof.replayed) line << (proof.replay.ok() ? "; the game agrees" : "; the REPLAY DISAGREES");
  return line.str();
}

// Binary mode writes the newlines as they are on every platform. The file at this path is
// replaced, not added to.
bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Returns kOk with args filled in, or a usage status once the message is printed. The checks that
// involve several options wait until the loop is over, so the order of the options on the command
// line does not matter.
int ParseSolveArgs(const std::vector<std::string>& raw, SolveArgs& args) {
  platform::CommandLine a(raw);
  bool optionsDone = false;
  while (!a.done()) {
    const std::string arg = a.current();
    bool missing = false;
    // This test must come first: after "--" even a name that starts with a dash is a file. An
    // empty argument is taken as a file name too, and testing for it first keeps arg[0] from being
    // looked at in an empty string.
    if (optionsDone || arg.empty() || arg[0] != '-') {
      args.files.push_back(arg);
      a.Skip();
    } else if (arg == "--") {
      optionsDone = true;
      a.Skip();
    } else if (arg == "--players") {
      args.players = true;
      a.Skip();
    } else if (arg == "--no-replay") {
      args.proof.replay = false;
      a.Skip();
    } else if (auto v = a.Value("--docks", missing)) {
      auto n = platform::WholeNumber(*v);
      if (!n || *n < 1 || *n > 5)
        return UsageError("--docks: expected 1 to 5, found " + *v, kSolveUsage);
      args.docks = static_cast<int>(*n);
    } else if (auto v = a.Value("--level", missing)) {
      auto n = platform::WholeNumber(*v);
      if (!n || *n < 1 || *n > 100000)
        return UsageError("--level: expected a level number, found " + *v, kSolveUsage);
      args.level = static_cast<int>(*n);
    } else if (auto v = a.Value("--max-states", missing)) {
      auto n = platform::WholeNumber(*v);
      // The limit is tested before the cast, because a negative number turned into an unsigned one
      // would become a huge count of states.
      if (!n || *n < 1)
        return UsageError("--max-states: expected a positive number, found " + *v, kSolveUsage);
      args.proof.solve.maxStates = static_cast<std::uint64_t>(*n);
    } else if (auto v = a.Value("--script-out", missing)) {
      args.scriptOut = *v;
    } else if (auto v = a.Value("--solutions", missing)) {
      args.solutionsDir = *v;
    } else if (missing) {
      // Reached only after each option that takes a value has been tried. It stands before the
      // unknown option case so that a known option at the end of the line, such as a bare --docks,
      // gets the more exact message.
      return UsageError(arg + " needs a value", kSolveUsage);
    } else {
      return UsageError("unknown option " + arg, kSolveUsage);
    }
  }
  if (args.files.empty()) return UsageError("solve needs at least one level file", kSolveUsage);
  // Each won level writes to the same scriptOut path, so with several files only the last script
  // would remain.
  if (!args.scriptOut.empty() && args.files.size() != 1)
    return UsageError("--script-out takes one level file; use --solutions DIR for several",
                      kSolveUsage);
  return kOk;
}

}  // namespace

int Solve(const std::vector<std::string>& raw) {
  if (WantsHelp(raw)) {
    std::cout << kSolveUsage;
    return kOk;
  }
  SolveArgs args;
  if (int status = ParseSolveArgs(raw, args); status != kOk) return status;

  int status = kOk;
  Progress progress("solve", args.files.size());
  for (std::size_t i = 0; i < args.files.size(); ++i) {
    const std::string& file = args.files[i];
    // The count is of files already finished: the first of 12 shows as 0/12.
    progress.Show(i, file);
    // The first source that has a number wins: --level, then the file's name, then 1. With --level
    // 9, a file named 12.json is solved as level 9.
    const int level = args.level > 0 ? args.level : tools::LevelNumberOfFile(file).value_or(1);
    auto text = game::ReadTextFile(file);
    tools::LevelProof proof;
    if (!text) {
      proof.problems.push_back("cannot be read");
    } else {
      // ProveLevel's exceptions become a problem of this one file, so the run goes on to the files
      // after it.
      try {
        proof = tools::ProveLevel(file, *text, level, args.docks, args.proof);
      } catch (const std::exception& error) {
        proof.problems.push_back(error.what());
      }
    }
    // The progress line goes to standard error and the results to standard output, which are often
    // the same terminal. It has to be wiped before the first result is printed.
    progress.Clear();
    if (!proof.problems.empty()) {
      std::cout << file << ": cannot be solved:\n";
      for (const auto& problem : proof.problems) std::cout << "  " << problem << "\n";
      status = kFailed;
      continue;
    }
    std::cout << file << ": " << Describe(proof) << "\n";
    for (const auto& w : proof.warnings) std::cout << "  warning: " << w << "\n";
    for (const auto& d : proof.replay.disagreements) std::cout << "  disagreement: " << d << "\n";
    for (const auto& p : proof.replay.logProblems) std::cout << "  game log: " << p << "\n";
    // Covers a replay that ended without a win yet listed no disagreement, which would otherwise
    // leave the reader without a reason.
    if (proof.replayed && !proof.replay.won && proof.replay.disagreements.empty())
      std::cout << "  the game did not win the level\n";
    // This stands before the test for a winning order, so the players are also rated on levels for
    // which no order was found. The model takes proof.docks, the count the proof used, because
    // args.docks is 0 when the option was left out. The pace player is rated from the level text,
    // not from the model.
    if (args.players && text) {
      const tools::Model model(
          tools::Board::FromLevel(game::ReadProcessedLevelData({file, *text}), proof.docks));
      const tools::WinRate greedy = tools::RateGreedy(model);
      const tools::WinRate careful = tools::RateCareful(model);
      const tools::WinRate pace = tools::RatePace(*text, level);
      std::cout << "  players: greedy wins " << greedy.wins << " of " << greedy.plays << " ("
                << greedy.percent() << " %), careful " << careful.wins << " of " << careful.plays
                << " (" << careful.percent() << " %), pace " << pace.wins << " of " << pace.plays
                << " (" << pace.percent() << " %)\n";
    }
    // A replay that was skipped does not count against the level; one that ran has to agree.
    const bool good = proof.solution.won() && (!proof.replayed || proof.replay.ok());
    if (!good) status = kFailed;
    // Only a won level has taps to write. A level whose replay disagrees still gets its script,
    // although the run ends with kFailed.
    if (!proof.solution.won()) continue;
    const std::string script = tools::SolutionScript(
        proof.solution.taps, "A winning order for level file " + std::to_string(level) +
                                 ", found by trayfall-level solve: " +
                                 std::to_string(proof.solution.taps.size()) + " taps.");
    // --script-out takes precedence over --solutions when both are given. Otherwise level 12 with
    // --solutions out goes to out/12.sim.
    std::string out = args.scriptOut;
    if (out.empty() && !args.solutionsDir.empty())
      out = args.solutionsDir + "/" + std::to_string(level) + ".sim";
    if (!out.empty() && !WriteFile(out, script)) {
      std::cerr << "trayfall-level: " << out << ": cannot be written\n";
      // A failed write marks the whole run as failed but does not stop it, and status is not set
      // back to kOk by later levels.
      status = kFailed;
    }
  }
  return status;
}

}  // namespace level_tool
