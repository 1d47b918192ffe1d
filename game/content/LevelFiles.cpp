/*
 * Turns level files into typed records and back, and refuses levels whose counts the game cannot
 * build. Reading parses the JSON strictly, then runs CheckProcessedLevelData, which tests the
 * lower limits itself and takes the upper ones from CountsOutOfBounds. The level list gets no such
 * check after parsing. File names are parsed apart from file contents, and a number that is too
 * large there is returned as text, not thrown.
 */
#include "game/content/LevelFiles.h"

#include <algorithm>

#include "engine/storage/Json.h"
#include "game/content/BoardRules.h"

namespace game {
namespace {

// A missing key throws instead of leaving the member at its default, so an incomplete record
// cannot pass as zeros.
template <class T>
T Read(const TextAsset& file) {
  T value;
  engine::FromJsonText(file.text, value, {file.name, engine::MissingKeys::Error});
  return value;
}

void AboveBound(std::vector<CountOutOfBounds>& found, std::string path, std::size_t value,
                std::size_t most, const char* what) {
  if (value <= most) return;
  found.push_back({std::move(path), std::to_string(value) + " is above " + std::to_string(most) +
                                        ", the most " + what});
}

}  // namespace

std::vector<CountOutOfBounds> CountsOutOfBounds(const ProcessedLevelData& level) {
  std::vector<CountOutOfBounds> found;
  // Negative counts become 0 here, since a direct cast to std::size_t would wrap to a huge number
  // and be reported as above the bound.
  const auto positive = [](std::int32_t n) { return static_cast<std::size_t>(std::max(0, n)); };
  AboveBound(found, "stackSize", positive(level.stackSize), kMaxStackSize,
             "plates a target takes from one stack");
  // A stackSize above its bound is already reported, and dividing by it would add a second,
  // misleading entry for matchQuantity. The max with 1 keeps a stackSize of 0 from dividing by
  // zero.
  if (level.stackSize <= kMaxStackSize) {
    // A target has stackSize x matchQuantity slots.
    AboveBound(found, "matchQuantity", positive(level.matchQuantity),
               kMaxTargetPlates / std::max<std::size_t>(1, positive(level.stackSize)),
               "stacks a target takes at this stackSize");
  }
  AboveBound(found, "allPlates", level.allPlates.size(), kMaxStacks, "stacks a level holds");
  AboveBound(found, "allTargets", level.allTargets.size(), kMaxTargets, "targets a level holds");
  AboveBound(found, "allTrays", level.allTrays.size(), kMaxTrays, "trays a level holds");
  // The key path is spelt out only for a stack above the bound: every level is checked as the
  // content loads, and most stacks are within it.
  for (std::size_t i = 0; i < level.allPlates.size(); ++i) {
    if (positive(level.allPlates[i].stackSize) <= kMaxStackSize) continue;
    AboveBound(found, "allPlates[" + std::to_string(i) + "].stackSize",
               positive(level.allPlates[i].stackSize), kMaxStackSize, "plates a stack holds");
  }
  return found;
}

ProcessedLevelData ReadProcessedLevelData(const TextAsset& file) {
  ProcessedLevelData level = Read<ProcessedLevelData>(file);
  CheckProcessedLevelData(level, file.name);
  return level;
}

void CheckProcessedLevelData(const ProcessedLevelData& level, const std::string& fileName) {
  if (level.stackSize < 1)
    throw engine::JsonReadError(fileName, "stackSize",
                                std::to_string(level.stackSize) + " is below 1");
  if (level.matchQuantity < 1) {
    throw engine::JsonReadError(fileName, "matchQuantity",
                                std::to_string(level.matchQuantity) + " is below 1");
  }
  // Only the first entry is thrown; the order of the tests in CountsOutOfBounds decides which one
  // that is.
  const std::vector<CountOutOfBounds> found = CountsOutOfBounds(level);
  if (!found.empty()) throw engine::JsonReadError(fileName, found[0].path, found[0].problem);
}

AllLevelData ReadAllLevelData(const TextAsset& file) { return Read<AllLevelData>(file); }

LevelFileNumber NumberOfLevelFile(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
  // A dot at position 0 does not start an extension: ".5" stays whole and gives the number 5.
  if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0)
    stem.resize(dot);
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto digit = std::find_if(stem.begin(), stem.end(), isDigit);
  LevelFileNumber found;
  if (digit == stem.end()) return found;
  found.isLevelFile = true;
  const std::string digits(digit, std::find_if_not(digit, stem.end(), isDigit));
  // Leading zeros aside, more digits than the bound has cannot be within it.
  const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
  const std::string significant = digits.substr(first);
  // Texts of equal length compare as their numbers do: 1000000000 passes and 1000000001 is
  // refused. At most ten digits reach the loop below, so it cannot overflow. The literal must
  // match kMaxLevelFileNumber.
  if (significant.size() > 10 || (significant.size() == 10 && significant > "1000000000")) {
    found.problem = "the number in the file name, " + digits + ", is above " +
                    std::to_string(kMaxLevelFileNumber) + ", the most a level file may have";
    return found;
  }
  for (char c : significant) found.number = found.number * 10 + (c - '0');
  return found;
}

std::string WriteProcessedLevelData(const ProcessedLevelData& level, bool pretty) {
  return engine::ToJsonText(level, pretty);
}

std::string WriteAllLevelData(const AllLevelData& list, bool pretty) {
  return engine::ToJsonText(list, pretty);
}

std::string LevelListFor(std::size_t count) {
  AllLevelData list;
  for (std::size_t i = 0; i < count; ++i) {
    LevelData entry;
    entry.levelNumber = std::to_string(i + 1);
    list.levels.push_back(entry);
  }
  return WriteAllLevelData(list, false);
}

}  // namespace game
