// trayfall-level generate: one level from options, or every level of a recipe.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "apps/trayfall-level/Commands.h"
#include "apps/trayfall-level/Progress.h"
#include "game/content/AllLevelData.h"
#include "game/content/BoardRules.h"
#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "platform/app/CommandLine.h"
#include "tools/Generator.h"
#include "tools/Recipe.h"

namespace level_tool {
namespace {

// The limits and defaults named in this text are written out by hand. The defaults of the spec and
// the calls of number and range in Generate hold the values that take effect, so change both
// together.
const char* const kGenerateUsage =
    "usage: trayfall-level generate --recipe FILE --out-dir DIR [--table FILE] [--rates FILE]\n"
    "                               [--only N] [--jobs N]\n"
    "       trayfall-level generate [--name S] [--level N] [--layers L] [--colors N]\n"
    "                               [--stack-size N] [--match N] [--plates LO-HI]\n"
    "                               [--mystery-stacks N] [--mystery-trays N] [--twins N]\n"
    "                               [--early N] [--window N] [--seed N] [--difficulty LO-HI]\n"
    "                               [--greedy-wins LO-HI] [--careful-wins LO-HI]\n"
    "                               [--docks-needed N] [--attempts N] [--climb N]\n"
    "                               [--no-need-docks] --out FILE [--script-out FILE]\n"
    "\n"
    "Writes baked levels that are sound, winnable with the docks their level number unlocks\n"
    "(proven by the solver and replayed on the real game) and, unless told otherwise, not\n"
    "winnable without parking plates in docks. Attempts are drawn from the seed on until one\n"
    "lands in every range asked for; the closest is then climbed by swapping stacks' colours.\n"
    "A level that still misses a range is not made (exit 1, with the figures reached).\n"
    "\n"
    "With --recipe, every level of the recipe goes to DIR/<file>.json, its winning script to\n"
    "DIR/solutions/<file>.sim, and DIR/level_list.json lists them all; numbered level files in\n"
    "DIR beyond the recipe are removed. The same recipe always gives the same files.\n"
    "\n"
    "options:\n"
    "  --recipe FILE       the recipe (see assets/levels/recipe.json)\n"
    "  --out-dir DIR       where a recipe's levels go\n"
    "  --table FILE        also write the levels' table (Markdown) there\n"
    "  --rates FILE        also write each level's figures there (CSV, for the plot)\n"
    "  --only N            make only the recipe's level file N (the level list is not rewritten)\n"
    "  --jobs N            levels made at once (default: the machine's cores); same files either\n"
    "                      way\n"
    "  --layers L          trays per layer, bottom first: COLSxROWS[+DX+DZ],... (default 2x1);\n"
    "                      at most three layers\n"
    "  --name S            the level's name (default: the level number; \"a\" in it marks a hard\n"
    "                      level)\n"
    "  --level N           the level number, which fixes the docks (default 9: five docks)\n"
    "  --plates LO-HI      plates per stack, drawn between LO and HI (1 to 6; default: stack "
    "size)\n"
    "  --difficulty LO-HI  targets the greedy player leaves unserved, in percent\n"
    "  --greedy-wins LO-HI, --careful-wins LO-HI: those players' win rates, in percent\n"
    "  --docks-needed N    refuse boards that can be won with fewer than N docks\n"
    "  --colors N, --stack-size N, --match N (stacks per target), --mystery-stacks N,\n"
    "  --mystery-trays N, --twins N (pairs), --early N (stacks played before their target),\n"
    "  --window N (how far ahead), --seed N, --attempts N, --climb N (colour swaps tried)\n"
    "  --no-need-docks     accept boards that can be won straight from the trays\n"
    "  --out FILE          the level file to write; --script-out FILE: its winning script\n"
    "  --help, -h          this text\n"
    "\n"
    "exit status: 0 every level was made, 1 a level could not be made or written (a range\n"
    "missed, every attempt failed), 2 usage error or an option no board can meet\n";

// A file that cannot be opened leaves the stream failed, so the write does nothing and the answer
// is false. Binary mode keeps line ends as they are in the text, so the bytes do not depend on the
// platform.
bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Builds the table's "special" cell from what the finished level holds, not from what was asked
// for. The separator stays empty until a part has been written: two mystery stacks and one twin
// pair give "2 mystery stacks, 1 twin pair", and a level with nothing special gives an empty text.
std::string Specials(const game::ProcessedLevelData& level) {
  int mysteryStacks = 0;
  int mysteryTrays = 0;
  for (const auto& p : level.allPlates) mysteryStacks += p.isMystery ? 1 : 0;
  for (const auto& t : level.allTrays) mysteryTrays += t.isMystery ? 1 : 0;
  const int twins = static_cast<int>(game::TwinPairStarts(level.allPlates).size());
  std::ostringstream text;
  const char* sep = "";
  // An "a" anywhere in the level's name marks it as hard; the CSV's last column in FromRecipe uses
  // the same test, so the two have to change together.
  if (level.levelNumber.find('a') != std::string::npos) {
    text << "hard level";
    sep = ", ";
  }
  if (mysteryStacks) {
    text << sep << mysteryStacks << " mystery stack" << (mysteryStacks > 1 ? "s" : "");
    sep = ", ";
  }
  if (mysteryTrays) {
    text << sep << mysteryTrays << " mystery tray" << (mysteryTrays > 1 ? "s" : "");
    sep = ", ";
  }
  if (twins) text << sep << twins << " twin pair" << (twins > 1 ? "s" : "");
  return text.str();
}

// Groups trays by their exact height, so trays of one layer must share the very same y value. The
// map sorts its keys, which puts the lowest layer first: four trays at height 0 and two at height
// 1 give "4, 2".
std::string TraysPerLayer(const game::ProcessedLevelData& level) {
  std::map<float, int> layers;
  for (const auto& t : level.allTrays) layers[t.position.y] += 1;
  std::ostringstream text;
  const char* sep = "";
  for (const auto& [y, n] : layers) {
    text << sep << n;
    sep = ", ";
  }
  return text.str();
}

// The board's shape as the options lay it out: each layer's grid, with its offset when it has one.
std::string Shape(const tools::GenerateSpec& spec) {
  std::ostringstream text;
  const char* sep = "";
  for (const auto& l : spec.layers) {
    text << sep << l.cols << "x" << l.rows;
    // When either offset is set both are written, because ParseLayers refuses a lone one: 3x1
    // moved by 1 along x only becomes "3x1+1+0".
    if (l.dx != 0.0f || l.dz != 0.0f) text << "+" << l.dx << "+" << l.dz;
    sep = ",";
  }
  return text.str();
}

// The starting bounds lie outside any real stack size, so the first stack replaces both; the level
// needs at least one stack for the result to mean anything. Stacks of 3, 5 and 4 give "3-5", and
// stacks all of 4 give "4".
std::string Plates(const game::ProcessedLevelData& level) {
  int lo = 1 << 30, hi = 0;
  for (const auto& p : level.allPlates) {
    lo = std::min(lo, p.stackSize);
    hi = std::max(hi, p.stackSize);
  }
  return lo == hi ? std::to_string(lo) : std::to_string(lo) + "-" + std::to_string(hi);
}

// The ranges the recipe asks of the players.
std::string Target(const tools::GenerateSpec& spec) {
  std::ostringstream text;
  const char* sep = "";
  const auto range = [&](const char* who, int lo, int hi) {
    // The full span of 0 to 100 asks nothing of a player, so it is left out of the cell.
    if (lo == 0 && hi == 100) return;
    text << sep << who << " " << lo << "-" << hi;
    sep = ", ";
  };
  range("greedy", spec.minGreedyWins, spec.maxGreedyWins);
  range("careful", spec.minCarefulWins, spec.maxCarefulWins);
  range("unserved", spec.minDifficulty, spec.maxDifficulty);
  if (spec.docksNeeded > 0) text << sep << "docks >= " << spec.docksNeeded;
  return text.str();
}

// The cells follow the order of the columns in kTableHead, sixteen in both; a new figure needs its
// place in the heading, in the rule under it and here. The target plates are the stack size times
// the stacks per target, so 4 and 3 give 12.
std::string TableRow(int file, const tools::GenerateSpec& spec, const tools::GeneratedLevel& made,
                     const tools::WinRate& pace) {
  const auto& l = made.level;
  const auto& p = made.proof;
  std::ostringstream row;
  row << "| " << file << " | " << l.levelNumber << " | " << Shape(spec) << " | " << TraysPerLayer(l)
      << " | " << l.allPlates.size() << " | " << Plates(l) << " | " << l.stackSize * l.matchQuantity
      << " | " << p.docks << " | " << made.docksNeeded << " | " << Specials(l) << " | "
      << made.greedy.percent() << " | " << made.careful.percent() << " | " << pace.percent()
      << " | " << Target(spec) << " | " << p.solution.taps.size() << " | "
      << p.solution.waitedPlates << " |";
  return row.str();
}

const char* const kTableHead =
    "| file | name | shape | trays per layer | stacks | plates | target plates | docks | docks "
    "needed | special | greedy % | careful % | pace % | recipe's target | taps | waited |\n"
    "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";

// One line for the console, used for a single level and for each level of a recipe. The attempt is
// counted from 0 inside and shown from 1, and the swaps are named only when the climb changed
// something.
std::string Summary(const tools::GeneratedLevel& made) {
  std::ostringstream line;
  line << "level \"" << made.level.levelNumber << "\": " << made.level.allPlates.size()
       << " stacks, " << made.proof.docks << " docks (" << made.docksNeeded << " needed), won in "
       << made.proof.solution.taps.size() << " taps, " << made.proof.solution.waitedPlates
       << " plates waited, greedy wins " << made.greedy.percent() << " %, careful "
       << made.careful.percent() << " %, difficulty " << made.greedy.unservedPercent()
       << " (attempt " << made.attempt + 1;
  if (made.climbed > 0) line << ", " << made.climbed << " swaps";
  line << ")";
  return line.str();
}

// The key of a spec field as the command line spells it.
std::string OptionName(const std::string& key) {
  static const std::map<std::string, std::string> kOptions = {{"layers", "--layers"},
                                                              {"colors", "--colors"},
                                                              {"twins", "--twins"},
                                                              {"mysteryStacks", "--mystery-stacks"},
                                                              {"mysteryTrays", "--mystery-trays"},
                                                              {"plates", "--plates"},
                                                              {"matchQuantity", "--match"},
                                                              {"docksNeeded", "--docks-needed"},
                                                              {"difficulty", "--difficulty"},
                                                              {"greedyWins", "--greedy-wins"},
                                                              {"carefulWins", "--careful-wins"}};
  const auto it = kOptions.find(key);
  // A key without an option of its own is shown as it is, so a new spec field still gives a
  // readable message before it is added to the map.
  return it == kOptions.end() ? key : it->second;
}

// The file number and the level's name go into the script's heading comment separately, since a
// recipe may give a level file a name other than its number.
std::string ScriptFor(int file, const tools::GeneratedLevel& made) {
  return tools::SolutionScript(made.proof.solution.taps,
                               "A winning order for level file " + std::to_string(file) + " (" +
                                   made.level.levelNumber + "), found by trayfall-level: " +
                                   std::to_string(made.proof.solution.taps.size()) + " taps.");
}

// Works in stages: read the recipe, make the levels on several threads, rate them one by one with
// the pace player, then write and print in recipe order. A level that fails sets the exit status
// but does not stop the others. An `only` of 0 means the whole recipe.
int FromRecipe(const std::string& recipeFile, const std::string& outDir, const std::string& table,
               const std::string& rates, int only, int jobs) {
  auto text = game::ReadTextFile(recipeFile);
  if (!text) {
    std::cerr << "trayfall-level: " << recipeFile << ": cannot be read\n";
    return kFailed;
  }
  std::vector<tools::RecipeEntry> entries;
  try {
    entries = tools::ReadRecipe(recipeFile, *text);
  } catch (const tools::RecipeError& error) {
    std::cerr << "trayfall-level: " << error.what() << "\n";
    return kFailed;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code is not looked at here: a directory that could not be made shows up later, when
  // the files in it cannot be written.
  fs::create_directories(fs::path(outDir) / "solutions", ec);
  int status = kOk;
  std::vector<std::string> rows;
  game::AllLevelData list;
  // The levels are made on several threads (each from its own seed, so the same files come out
  // whatever the timing); results are written and printed in file order.
  std::vector<std::size_t> todo;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (only == 0 || entries[i].file == only) todo.push_back(i);
  }
  std::vector<std::optional<tools::GeneratedLevel>> made(entries.size());
  std::vector<tools::GenerateError> why(entries.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex progressLock;
  Progress progress("generate", todo.size());
  const auto work = [&] {
    // Taking and raising the counter is one atomic step, so no two workers get the same level.
    // With three levels and four workers, one worker draws 3, finds it past the end and stops at
    // once.
    for (std::size_t k = next++; k < todo.size(); k = next++) {
      const std::size_t i = todo[k];
      made[i] = tools::GenerateLevel(entries[i].spec, &why[i]);
      // The lock covers both the count and the display, so the numbers shown never go backwards
      // and the workers do not draw over each other. The slow part, making the level, stays
      // outside it.
      std::lock_guard<std::mutex> lock(progressLock);
      progress.Show(++done, outDir + "/" + std::to_string(entries[i].file) + ".json");
    }
  };
  std::vector<std::thread> workers;
  // Starts at 1 because the calling thread works as well: four jobs mean three extra threads, and
  // one job means none.
  for (int j = 1; j < std::max(1, jobs); ++j) workers.emplace_back(work);
  work();
  // The workers hold references to the locals above, and the results are complete only once every
  // thread has ended, so nothing below may move ahead of this line.
  for (auto& worker : workers) worker.join();
  progress.Clear();
  // The pace player plays the real game, one game at a time, so it comes after the others.
  std::vector<tools::WinRate> pace(entries.size());
  Progress paced("pace player", todo.size());
  std::size_t played = 0;
  for (std::size_t i : todo) {
    // A level that was not made keeps an empty rating, which is never printed because the loop
    // below skips that entry. The progress still counts it, so the display reaches its total.
    if (made[i]) pace[i] = tools::RatePace(made[i]->text, entries[i].file, tools::kPacePlays);
    paced.Show(++played, outDir + "/" + std::to_string(entries[i].file) + ".json");
  }
  paced.Clear();

  std::ostringstream csv;
  csv << "file,name,shape,stacks,docks,docksNeeded,greedy,careful,pace,hard\n";
  for (std::size_t i : todo) {
    const tools::RecipeEntry& entry = entries[i];
    const std::string path = outDir + "/" + std::to_string(entry.file) + ".json";
    if (!made[i]) {
      // The index counts recipe entries from 0, so a fault in the fifth entry's colors reads
      // "levels[4].colors: ...". Without a key the reason stands alone.
      const std::string at = "levels[" + std::to_string(i) + "]";
      std::cout << path << ": not made: "
                << (why[i].key.empty() ? why[i].reason
                                       : at + "." + why[i].key + ": " + why[i].reason)
                << "\n";
      status = kFailed;
      continue;
    }
    const tools::GeneratedLevel& level = *made[i];
    std::cout << path << ": " << Summary(level) << "\n";
    const std::string script = outDir + "/solutions/" + std::to_string(entry.file) + ".sim";
    // The script is tried only after its level has been written. A failure here sets the status
    // without leaving the round, so the level's table row, figures and list entry still follow.
    if (!WriteFile(path, level.text) || !WriteFile(script, ScriptFor(entry.file, level))) {
      std::cerr << "trayfall-level: " << path << ": cannot be written\n";
      status = kFailed;
    }
    rows.push_back(TableRow(entry.file, entry.spec, level, pace[i]));
    std::string shape = Shape(entry.spec);
    std::replace(shape.begin(), shape.end(), ',', ' ');  // one cell: layers apart by blanks
    csv << entry.file << "," << level.level.levelNumber << "," << shape << ","
        << level.level.allPlates.size() << "," << level.proof.docks << "," << level.docksNeeded
        << "," << level.greedy.percent() << "," << level.careful.percent() << ","
        << pace[i].percent() << ","
        << (level.level.levelNumber.find('a') != std::string::npos ? 1 : 0) << "\n";
    // The list entry is filled from the finished level and not from the spec, so its counts agree
    // with the file just written. Twins are counted in pairs, not in stacks.
    game::LevelData data;
    data.levelNumber = level.level.levelNumber;
    data.stackSize = level.level.stackSize;
    data.boxSize = level.level.boxSize;
    data.matchQuantity = level.level.matchQuantity;
    for (const auto& p : level.level.allPlates) data.mysteryPlateNumber += p.isMystery ? 1 : 0;
    for (const auto& t : level.level.allTrays) data.mysteryTrayNumber += t.isMystery ? 1 : 0;
    data.twinPlateNumber = static_cast<int>(game::TwinPairStarts(level.level.allPlates).size());
    for (const auto& t : level.level.allTargets) data.allTargets.push_back(t.color);
    list.levels.push_back(data);
  }
  // With --only the list in memory holds at most that one level, and writing it would drop all the
  // others from the file; the clean-up is left to full runs too.
  if (only == 0) {
    if (!WriteFile(outDir + "/level_list.json", game::WriteAllLevelData(list))) status = kFailed;
    // Numbered files past the recipe would be played as levels the list does not count.
    for (const auto& file : fs::directory_iterator(outDir, ec)) {
      const auto number = tools::LevelNumberOfFile(file.path().filename().string());
      const std::string ext = file.path().extension().string();
      // Compares with the number of entries, which relies on the recipe numbering its files from 1
      // without gaps. After a recipe of 30 levels, 31.json goes together with solutions/31.sim,
      // while 30.json stays.
      if (number && *number > static_cast<int>(entries.size()) && (ext == ".json")) {
        fs::remove(file.path(), ec);
        fs::remove(fs::path(outDir) / "solutions" / (std::to_string(*number) + ".sim"), ec);
      }
    }
  }
  // The table and the figures are written for --only as well and then hold just that level. Levels
  // that were not made have no row in either.
  if (!table.empty()) {
    std::ostringstream t;
    t << kTableHead;
    for (const auto& row : rows) t << row << "\n";
    if (!WriteFile(table, t.str())) status = kFailed;
  }
  if (!rates.empty() && !WriteFile(rates, csv.str())) status = kFailed;
  return status;
}

// "4x2,3x1+1+0": layers bottom first, each COLSxROWS with an optional +DX+DZ offset.
bool ParseLayers(const std::string& text, std::vector<tools::LayerSpec>& layers) {
  // Clearing first makes the option replace the default layer, or an earlier --layers, instead of
  // adding to it. The list is changed even when the text is refused, so the caller must not go on
  // with it after a false.
  layers.clear();
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    tools::LayerSpec layer;
    char x = 0;
    std::istringstream part(item);
    // Reading a number stops at the first character that cannot belong to it, so "3x1+1+0" gives
    // 3, then the x, then 1, and leaves "+1+0" for the offsets. Both sizes must lie between 1 and
    // 64.
    if (!(part >> layer.cols >> x >> layer.rows) || x != 'x' || layer.cols < 1 || layer.rows < 1 ||
        layer.cols > 64 || layer.rows > 64)
      return false;
    // The plus signs are read as the signs of the numbers, so no separator has to be skipped. An
    // offset along x must come with one along z: "3x1+1" is refused.
    if (part >> layer.dx) {
      if (!(part >> layer.dz)) return false;
    }
    layers.push_back(layer);
  }
  // An empty text has no items and ends here as false.
  return !layers.empty();
}

}  // namespace

// Reads all options first, then either hands a recipe to FromRecipe or makes the one level the
// options describe. Bad input found while parsing returns at once, before anything is generated or
// written.
int Generate(const std::vector<std::string>& raw) {
  if (WantsHelp(raw)) {
    std::cout << kGenerateUsage;
    return kOk;
  }
  tools::GenerateSpec spec;
  spec.levelNumber = 9;
  spec.layers = {{2, 1}};
  bool named = false;
  std::string recipe, outDir, table, rates, out, scriptOut;
  int only = 0;
  // The library answers 0 when it cannot tell the number of cores, and at least one job is needed.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  platform::CommandLine a(raw);
  // Binds this command's usage text. WholeNumberOption reports the problem itself, so the callers
  // only have to return the status.
  const auto number = [](const std::string& option, const std::string& v, long long lo,
                         long long hi, int& into) {
    return WholeNumberOption(option, v, lo, hi, into, kGenerateUsage);
  };
  const auto range = [&](const std::string& option, const std::string& v, int lo, int hi, int& low,
                         int& high) {
    int first = -1, last = -1;
    char dash = 0;
    std::istringstream in(v);
    // "40-60" reads as 40, the dash and 60. The end of the text must have been reached by then, so
    // "40-60x" is refused, as are "60-40" and bounds outside the limits. The two targets are set
    // only after every test has passed, so a refused range leaves the spec as it was.
    if (!(in >> first >> dash >> last) || dash != '-' || first < lo || last > hi || first > last ||
        !in.eof()) {
      UsageError(option + ": expected LO-HI within " + std::to_string(lo) + "-" +
                     std::to_string(hi) + ", found " + v,
                 kGenerateUsage);
      return false;
    }
    low = first;
    high = last;
    return true;
  };
  while (!a.done()) {
    const std::string arg = a.current();
    bool missing = false;
    int seed = 0;
    if (arg == "--no-need-docks") {
      spec.needDocks = false;
      // This flag has no value, so nothing else moves past it; without the skip the loop would
      // stay on the same argument forever.
      a.Skip();
    } else if (auto v = a.Value("--recipe", missing)) {
      recipe = *v;
    } else if (auto v = a.Value("--out-dir", missing)) {
      outDir = *v;
    } else if (auto v = a.Value("--table", missing)) {
      table = *v;
    } else if (auto v = a.Value("--rates", missing)) {
      rates = *v;
    } else if (auto v = a.Value("--out", missing)) {
      out = *v;
    } else if (auto v = a.Value("--script-out", missing)) {
      scriptOut = *v;
    } else if (auto v = a.Value("--name", missing)) {
      spec.name = *v;
      // Remembers that a name was given, because the default name depends on the level number and
      // --level may still follow.
      named = true;
    } else if (auto v = a.Value("--layers", missing)) {
      if (!ParseLayers(*v, spec.layers))
        return UsageError("--layers: expected COLSxROWS[+DX+DZ],..., found " + *v, kGenerateUsage);
    } else if (auto v = a.Value("--difficulty", missing)) {
      if (!range("--difficulty", *v, 0, 100, spec.minDifficulty, spec.maxDifficulty)) return kUsage;
    } else if (auto v = a.Value("--greedy-wins", missing)) {
      if (!range("--greedy-wins", *v, 0, 100, spec.minGreedyWins, spec.maxGreedyWins))
        return kUsage;
    } else if (auto v = a.Value("--careful-wins", missing)) {
      if (!range("--careful-wins", *v, 0, 100, spec.minCarefulWins, spec.maxCarefulWins))
        return kUsage;
    } else if (auto v = a.Value("--plates", missing)) {
      if (!range("--plates", *v, 1, 6, spec.minPlates, spec.maxPlates)) return kUsage;
    } else if (auto v = a.Value("--docks-needed", missing)) {
      if (!number("--docks-needed", *v, 0, 5, spec.docksNeeded)) return kUsage;
    } else if (auto v = a.Value("--climb", missing)) {
      if (!number("--climb", *v, 0, 10000, spec.climb)) return kUsage;
    } else if (auto v = a.Value("--only", missing)) {
      // The lowest number allowed is 1 because 0 is what FromRecipe takes as the whole recipe.
      if (!number("--only", *v, 1, 100000, only)) return kUsage;
    } else if (auto v = a.Value("--jobs", missing)) {
      if (!number("--jobs", *v, 1, 256, jobs)) return kUsage;
    } else if (auto v = a.Value("--level", missing)) {
      if (!number("--level", *v, 1, 100000, spec.levelNumber)) return kUsage;
    } else if (auto v = a.Value("--colors", missing)) {
      if (!number("--colors", *v, 1, 10, spec.colors)) return kUsage;
    } else if (auto v = a.Value("--stack-size", missing)) {
      if (!number("--stack-size", *v, 1, 24, spec.stackSize)) return kUsage;
    } else if (auto v = a.Value("--match", missing)) {
      if (!number("--match", *v, 1, 24, spec.matchQuantity)) return kUsage;
    } else if (auto v = a.Value("--mystery-stacks", missing)) {
      if (!number("--mystery-stacks", *v, 0, 1000, spec.mysteryStacks)) return kUsage;
    } else if (auto v = a.Value("--mystery-trays", missing)) {
      if (!number("--mystery-trays", *v, 0, 1000, spec.mysteryTrays)) return kUsage;
    } else if (auto v = a.Value("--twins", missing)) {
      if (!number("--twins", *v, 0, 1000, spec.twins)) return kUsage;
    } else if (auto v = a.Value("--early", missing)) {
      if (!number("--early", *v, 0, 1000, spec.early)) return kUsage;
    } else if (auto v = a.Value("--window", missing)) {
      if (!number("--window", *v, 1, 1000, spec.window)) return kUsage;
    } else if (auto v = a.Value("--attempts", missing)) {
      if (!number("--attempts", *v, 1, 10000, spec.attempts)) return kUsage;
    } else if (auto v = a.Value("--seed", missing)) {
      // Read into an int, as the helper requires, with an upper limit that fits one, and then
      // widened to the spec's 64-bit seed.
      if (!number("--seed", *v, 0, 1 << 30, seed)) return kUsage;
      spec.seed = static_cast<std::uint64_t>(seed);
    } else if (missing) {
      // Value answers nothing both for a different option and for its own option without a value,
      // so the chain runs on to here in both cases and `missing` tells them apart. This test must
      // stay behind all the options and before the unknown argument case.
      return UsageError(arg + " needs a value", kGenerateUsage);
    } else {
      return UsageError("unknown argument " + arg, kGenerateUsage);
    }
  }
  if (!recipe.empty()) {
    if (outDir.empty()) return UsageError("--recipe needs --out-dir", kGenerateUsage);
    if (!out.empty()) return UsageError("--out makes one level; not with --recipe", kGenerateUsage);
    // The recipe brings a spec for each level, so the one filled from the options above is not
    // passed on.
    return FromRecipe(recipe, outDir, table, rates, only, jobs);
  }
  if (out.empty()) return UsageError("generate needs --out FILE or --recipe FILE", kGenerateUsage);
  // Each number may be as high as 24 alone, so the product needs its own test: 6 times 4 just
  // fits, 6 times 5 makes 30 and is refused.
  if (spec.stackSize * spec.matchQuantity > 24)
    return UsageError("--stack-size x --match is above the rack's 24 slots", kGenerateUsage);
  // Done after the loop so that the final level number is used, whatever the order of the options.
  if (!named) spec.name = std::to_string(spec.levelNumber);
  tools::GenerateError error;
  auto made = tools::GenerateLevel(spec, &error);
  if (!made) {
    // Errors name fields by their spec key; here the key is turned into the option the user typed,
    // where FromRecipe shows the key's place in the recipe.
    const std::string what =
        error.key.empty() ? error.reason : OptionName(error.key) + ": " + error.reason;
    // Two kinds of failure part here: a request that is refused counts as a usage error and goes
    // to stderr, while a search that ended without a fitting level is a result, printed to stdout
    // with status 1.
    if (error.refused) {
      std::cerr << "trayfall-level: generate: " << what << "\n";
      return kUsage;
    }
    std::cout << out << ": not made: " << what << "\n";
    return kFailed;
  }
  std::cout << out << ": " << Summary(*made) << "\n";
  // The level is written first and the script only if one was asked for; if the level cannot be
  // written, the script is not tried.
  if (!WriteFile(out, made->text) ||
      (!scriptOut.empty() && !WriteFile(scriptOut, ScriptFor(spec.levelNumber, *made)))) {
    std::cerr << "trayfall-level: " << out << ": cannot be written\n";
    return kFailed;
  }
  return kOk;
}

}  // namespace level_tool
