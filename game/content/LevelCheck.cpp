/*
 * Checks one level against the board rules and the palette, gathering what it finds instead of
 * stopping at the first fault. CheckLevelFile deals with a bad file name or unreadable content,
 * either of which ends the check with a single problem, and hands a level that was read to
 * CheckLevel. That works out twin pairs and colour counts once, then lets each check append to a
 * shared list: problems for faults in the data, warnings for layouts that leave stacks gray or
 * trays closed. The same counts feed the summary line.
 */
#include "game/content/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>

#include "engine/storage/Json.h"
#include "game/content/BoardRules.h"
#include "game/content/LevelFiles.h"

namespace game {
namespace {

// Heights closer than this are one layer: baked files carry layer heights such as 0.75 and 1.5
// as written by the generator, but a hand-edited file may carry 0.7500001.
constexpr float kLayerTolerance = 0.01f;

// Gives the path in the form used for a key in the file: allPlates[3], or allPlates[3].color when
// a key is passed.
std::string Path(const char* list, std::size_t index, const char* key = nullptr) {
  std::string path = std::string(list) + "[" + std::to_string(index) + "]";
  if (key) path += std::string(".") + key;
  return path;
}

// Goes through the JSON writer so that a quote inside the text comes out escaped and the message
// shows where the value begins and ends.
std::string Quoted(const std::string& text) { return engine::Json(text).dump(); }

// Searches the entry list rather than the maps, so it also works on a palette whose SetData has
// not run.
bool InPalette(const AllColors& palette, ColorType color) {
  return std::any_of(palette.colors.begin(), palette.colors.end(),
                     [color](const ColorDetails& entry) { return entry.colorType == color; });
}

// Which stacks the level build joins as twins, and how many pairs it forms.
std::vector<bool> PairTwins(const std::vector<PlateInfo>& plates, int& pairs) {
  std::vector<bool> paired(plates.size(), false);
  const auto starts = TwinPairStarts(plates);
  // first + 1 is in range because TwinPairStarts gives only indices that have a follower. Five
  // flagged stacks in a row give starts 0 and 2, so entry 4 stays unpaired.
  for (std::size_t first : starts) paired[first] = paired[first + 1] = true;
  pairs = static_cast<int>(starts.size());
  return paired;
}

// Tray counts per layer, layers by ascending height.
std::vector<int> TraysPerLayer(const std::vector<TrayData>& trays) {
  std::vector<float> heights;
  for (const TrayData& tray : trays) heights.push_back(tray.position.y);
  std::sort(heights.begin(), heights.end());
  std::vector<int> counts;
  float layerStart = 0.0f;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    // Measured from the lowest tray of the current layer, not from the previous tray, so many tiny
    // steps cannot chain into one tall layer. Heights 0, 0.75, 0.7500001 and 1.5 give counts 1, 2,
    // 1. The i == 0 test opens the first layer, without which counts.back() would be called on an
    // empty vector.
    if (i == 0 || heights[i] - layerStart > kLayerTolerance) {
      counts.push_back(0);
      layerStart = heights[i];
    }
    ++counts.back();
  }
  return counts;
}

void CheckLevelFields(const ProcessedLevelData& level, std::vector<LevelProblem>& problems) {
  if (level.stackSize < 1)
    problems.push_back({"stackSize", std::to_string(level.stackSize) + " is below 1"});
  if (level.matchQuantity < 1) {
    problems.push_back({"matchQuantity", std::to_string(level.matchQuantity) + " is below 1"});
  }
  if (level.allPlates.empty()) problems.push_back({"allPlates", "the level has no stacks"});
  if (level.allTargets.empty()) problems.push_back({"allTargets", "the level has no targets"});
  if (level.allTrays.empty()) problems.push_back({"allTrays", "the level has no trays"});
  for (const CountOutOfBounds& count : CountsOutOfBounds(level))
    problems.push_back({count.path, count.problem});
}

// A full target leaves once all its plates have landed on its slots: one asking more plates than
// a rack has slots never leaves, and the level is neither won nor lost.
void CheckTargetSize(const ProcessedLevelData& level, const SceneTuning& tuning,
                     std::vector<LevelProblem>& problems) {
  // Widened before multiplying, since two large ints from a file can overflow 32 bits: 100000 x
  // 100000 is 10000000000.
  const std::int64_t perTarget = static_cast<std::int64_t>(level.stackSize) * level.matchQuantity;
  // Factors below 1 are left to CheckLevelFields, so they give no second message. With stackSize 4
  // and matchQuantity 3 a target asks 12 plates, which passes for a rack of 12 slots and is a
  // problem for one of 9.
  if (level.stackSize < 1 || level.matchQuantity < 1 || perTarget <= tuning.rackSlots) return;
  problems.push_back(
      {"matchQuantity", "stackSize " + std::to_string(level.stackSize) + " x matchQuantity " +
                            std::to_string(level.matchQuantity) + " asks " +
                            std::to_string(perTarget) + " plates of each target, more than the " +
                            std::to_string(tuning.rackSlots) +
                            " slots of a rack: a full target would never leave"});
}

void CheckStacks(const ProcessedLevelData& level, const AllColors& palette,
                 const std::vector<bool>& paired, std::vector<LevelProblem>& problems) {
  // Stack i goes to tray i / 4, so this is also the index of the first stack without a tray.
  const std::size_t capacity = kStacksPerTray * level.allTrays.size();
  for (std::size_t i = 0; i < level.allPlates.size(); ++i) {
    const PlateInfo& plate = level.allPlates[i];
    if (plate.stackSize < 1) {
      problems.push_back(
          {Path("allPlates", i, "stackSize"), std::to_string(plate.stackSize) + " is below 1"});
    }
    const std::string value = std::to_string(static_cast<std::int32_t>(plate.color));
    // Tested before the palette so that NoColor gets one message, not a second one about a missing
    // entry.
    if (plate.color == ColorType::NoColor) {
      problems.push_back(
          {Path("allPlates", i, "color"), value + " is NoColor, not a plate colour"});
    } else if (!InPalette(palette, plate.color)) {
      problems.push_back({Path("allPlates", i, "color"),
                          value + " (" + ColorTypeName(plate.color) + ") has no palette entry"});
    }
    // Equality reports the overflow once, at the first stack that does not fit: three trays take
    // 12 stacks, so entry 12 gets the message and entry 13 none. Without trays the capacity is 0,
    // and that case has its own message after the loop.
    if (i == capacity && !level.allTrays.empty()) {
      problems.push_back({Path("allPlates", i),
                          "no tray left for this stack: stacks fill the trays four to a tray, so " +
                              std::to_string(level.allTrays.size()) + " trays take " +
                              std::to_string(capacity) + " stacks, and the level has " +
                              std::to_string(level.allPlates.size())});
    }
    // paired must come from this same list, as it is read by stack index.
    if (plate.isTwin && !paired[i]) {
      problems.push_back(
          {Path("allPlates", i, "isTwin"),
           "flagged as a twin but has no partner (twins pair with the next flagged stack, "
           "from the front of the list)"});
    }
  }
  if (level.allTrays.empty() && !level.allPlates.empty()) {
    problems.push_back(
        {Path("allPlates", 0), "no tray left for this stack: the level has no trays"});
  }
}

void CheckTargets(const ProcessedLevelData& level, const AllColors& palette,
                  std::vector<LevelProblem>& problems) {
  for (std::size_t i = 0; i < level.allTargets.size(); ++i) {
    const std::string& name = level.allTargets[i].color;
    const ColorType color = ParseColorType(name);
    const std::string path = Path("allTargets", i, "color");
    // ParseColorType answers NoColor both for that very name and for a name it does not know, so
    // the text is compared to tell them apart: "red" is no colour name at all, while "NoColor" is
    // one that no plate may have.
    if (color == ColorType::NoColor && name != ColorTypeName(ColorType::NoColor)) {
      problems.push_back({path, Quoted(name) + " is not a colour name (it would read as NoColor)"});
    } else if (color == ColorType::NoColor) {
      problems.push_back({path, Quoted(name) + " is not a plate colour"});
    } else if (!InPalette(palette, color)) {
      problems.push_back({path, Quoted(name) + " has no palette entry"});
    }
  }
}

struct ColorCount {
  std::int64_t plates = 0;   // single plates in the stacks of the colour
  std::int64_t targets = 0;  // targets asking for the colour
};

std::map<ColorType, ColorCount> CountColors(const ProcessedLevelData& level) {
  std::map<ColorType, ColorCount> counts;
  // A negative size counts as 0, so that it cannot cancel plates of another stack of the same
  // colour; CheckStacks reports the entry itself.
  for (const PlateInfo& plate : level.allPlates)
    counts[plate.color].plates += std::max(0, plate.stackSize);
  // operator[] starts a missing colour at zero, so one that only targets ask for still reaches the
  // balance check. Unknown names are counted under NoColor.
  for (const TargetData& target : level.allTargets) ++counts[ParseColorType(target.color)].targets;
  return counts;
}

void CheckColorBalance(const ProcessedLevelData& level,
                       const std::map<ColorType, ColorCount>& counts,
                       std::vector<LevelProblem>& problems) {
  // Each factor is clamped on its own, otherwise -2 x -3 would pass for a target of 6 plates.
  const std::int64_t perTarget =
      static_cast<std::int64_t>(std::max(0, level.stackSize)) * std::max(0, level.matchQuantity);
  for (const auto& [color, count] : counts) {
    // With 12 plates per target, 2 targets take 24: stacks holding 28 are 4 too many, filed under
    // allPlates, and stacks holding 20 are 4 short, filed under allTargets.
    const std::int64_t used = perTarget * count.targets;
    if (used == count.plates) continue;
    std::ostringstream text;
    text << ColorTypeName(color) << ": the stacks hold " << count.plates
         << " plates and the targets take " << used << " (" << count.targets
         << (count.targets == 1 ? " target" : " targets") << " x stackSize " << level.stackSize
         << " x matchQuantity " << level.matchQuantity << "): ";
    if (count.plates > used) {
      text << (count.plates - used) << " plates too many";
      problems.push_back({"allPlates", text.str()});
    } else {
      text << (used - count.plates) << " plates short";
      problems.push_back({"allTargets", text.str()});
    }
  }
}

// Whether a tray at `upper` covers the point: the gray check's ray, kCoverReach long straight up,
// hits the tray's collider and does not start inside it.
bool Covers(const glm::vec3& upper, const glm::vec3& point, const SceneTuning& tuning) {
  const glm::vec3 half = tuning.trayColliderSize * 0.5f;
  // A point exactly on the edge of the collider counts as uncovered.
  if (std::abs(point.x - upper.x) >= half.x || std::abs(point.z - upper.z) >= half.z) return false;
  const float bottom = upper.y - half.y;
  // Only the underside matters, and it must lie strictly above the point because the ray may not
  // start inside the collider. For a point at height 0.25, an underside at 0.25 misses, one at
  // 1.25 still covers and one at 1.5 is out of reach.
  return point.y < bottom && bottom <= point.y + kCoverReach;
}

// Whether tray `upper` covers at least one stack standing in tray `lower`.
bool CoversStacksOf(const ProcessedLevelData& level, std::size_t upper, std::size_t lower,
                    const SceneTuning& tuning) {
  // Signs of x and z for each place in slot order, which puts 0 and 3 on one diagonal and 1 and 2
  // on the other.
  static constexpr float kSide[kStacksPerTray][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
  const glm::vec3 origin = level.allTrays[lower].position;
  for (int place = 0; place < kStacksPerTray; ++place) {
    // Stacks fill the trays in order, so once one place is past the end of the list the later ones
    // are empty too. With 10 stacks, tray 2 holds entries 8 and 9 in places 0 and 1, and nothing
    // can be covered in places 2 and 3.
    if (lower * kStacksPerTray + place >= level.allPlates.size()) break;
    const glm::vec3 point =
        origin + glm::vec3(kSide[place][0] * tuning.placeOffset, tuning.placeHeight,
                           kSide[place][1] * tuning.placeOffset);
    if (Covers(level.allTrays[upper].position, point, tuning)) return true;
  }
  return false;
}

bool StaysWhenEmptied(const ProcessedLevelData& level, std::size_t tray) {
  // Both conditions are needed: tray 2 at height 0 stays, but tray 2 at height 0.75 and tray 4 at
  // height 0 do not.
  return tray < kBottomLayerTrays && level.allTrays[tray].position.y < kBottomLayerHeight;
}

// The gray re-check after tray i vanishes looks only at the five trays listed just before i, so a
// covered tray listed before its cover by more than that, or after it, keeps its stacks gray until
// some other tray close enough after it vanishes. Distances only shrink as trays leave the list,
// so a cover at most five places after its tray is always re-checked in time.
void CheckRecheckedTrays(const ProcessedLevelData& level, const SceneTuning& tuning,
                         std::vector<LevelProblem>& warnings) {
  const std::string reach = std::to_string(kRecheckedTrays);
  for (std::size_t upper = 0; upper < level.allTrays.size(); ++upper) {
    for (std::size_t lower = 0; lower < level.allTrays.size(); ++lower) {
      // Each pair is judged alone, so a tray under two badly listed covers gets a warning for each
      // of them.
      if (upper == lower || !CoversStacksOf(level, upper, lower, tuning)) continue;
      const std::string covered = "covers stacks of " + Path("allTrays", lower);
      const std::string until = ": those stacks stay gray until a tray listed at most " + reach +
                                " places after " + Path("allTrays", lower) + " vanishes";
      // Comes before the order tests because a cover that never vanishes triggers no re-check,
      // wherever it is listed.
      if (StaysWhenEmptied(level, upper)) {
        warnings.push_back(
            {Path("allTrays", upper),
             covered +
                 " but stays on the board when emptied (one of trays 0 to 3 below height 0.4): "
                 "those stacks stay gray for good"});
      } else if (upper < lower) {
        warnings.push_back(
            {Path("allTrays", upper), covered +
                                          " but is listed before it, and a vanishing tray has only "
                                          "the trays listed before it checked for cover again" +
                                          until});
      } else if (upper - lower > static_cast<std::size_t>(kRecheckedTrays)) {
        // Reached from a distance of 6 up: when tray 9 vanishes, trays 4 to 8 are checked again,
        // so a covered tray 3 is missed, while tray 4 would give no warning.
        warnings.push_back({Path("allTrays", upper),
                            covered + " but is listed " + std::to_string(upper - lower) +
                                " places after it, beyond the " + reach +
                                " trays checked for cover again when it vanishes" + until});
      }
    }
  }
}

// A mystery tray opens only when a tray within the neighbour box around it (half-extent 1, against
// tray colliders) is emptied, and its own stacks cannot be picked while the lid is on. So a tray
// can be emptied when it is open from the start or next to a tray that can; the rest never open.
void CheckMysteryTrayNeighbours(const ProcessedLevelData& level, const SceneTuning& tuning,
                                std::vector<LevelProblem>& warnings) {
  // Two boxes overlap when their centres are closer on each axis than the sum of their
  // half-extents. A collider 2 wide gives a reach of 2, so trays 1.9 apart are neighbours and
  // trays exactly 2 apart are not.
  const glm::vec3 reach = glm::vec3(1.0f) + tuning.trayColliderSize * 0.5f;
  const auto next = [&](std::size_t a, std::size_t b) {
    const glm::vec3 d = glm::abs(level.allTrays[a].position - level.allTrays[b].position);
    return d.x < reach.x && d.y < reach.y && d.z < reach.z;
  };
  std::vector<bool> opens(level.allTrays.size());
  for (std::size_t t = 0; t < opens.size(); ++t) opens[t] = !level.allTrays[t].isMystery;
  // Repeats until a pass opens nothing, because a tray opened late in a pass may free one listed
  // before it. With mystery trays 0 and 1 and an open tray 2 in a row, the first pass opens 1 and
  // the second opens 0. Trays never close again, so the loop ends.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t m = 0; m < opens.size(); ++m) {
      // The !opens[m] test does more than save time: without it, two open neighbours would set
      // grew on every pass and the outer loop would never end.
      for (std::size_t t = 0; t < opens.size() && !opens[m]; ++t) {
        if (t != m && opens[t] && next(m, t)) opens[m] = grew = true;
      }
    }
  }
  for (std::size_t m = 0; m < opens.size(); ++m) {
    if (!opens[m]) {
      warnings.push_back(
          {Path("allTrays", m, "isMystery"),
           "no tray that can be emptied stands next to this mystery tray, so it never opens"});
    }
  }
}

std::string Summary(const ProcessedLevelData& level, const std::map<ColorType, ColorCount>& counts,
                    int twinPairs) {
  std::ostringstream text;
  // A lower-case 'a' anywhere in the level number makes it hard: "12a" is hard, "12A" is not.
  const bool hard = level.levelNumber.find('a') != std::string::npos;
  text << "level " << Quoted(level.levelNumber) << (hard ? " (hard)" : " (not hard)")
       << ", trays per layer [";
  const std::vector<int> layers = TraysPerLayer(level.allTrays);
  for (std::size_t i = 0; i < layers.size(); ++i) text << (i ? ", " : "") << layers[i];
  text << "], " << level.allPlates.size() << " stacks, plates";
  // The map is ordered by ColorType, so colours are listed in enum order here and for the targets;
  // the zero test leaves out those only targets use.
  for (const auto& [color, count] : counts) {
    if (count.plates > 0) text << " " << ColorTypeName(color) << " " << count.plates;
  }
  text << ", targets";
  for (const auto& [color, count] : counts) {
    if (count.targets > 0) text << " " << ColorTypeName(color) << " " << count.targets;
  }
  const auto mysteryStacks = std::count_if(level.allPlates.begin(), level.allPlates.end(),
                                           [](const PlateInfo& p) { return p.isMystery; });
  const auto mysteryTrays = std::count_if(level.allTrays.begin(), level.allTrays.end(),
                                          [](const TrayData& t) { return t.isMystery; });
  text << ", mystery stacks " << mysteryStacks << ", mystery trays " << mysteryTrays
       << ", twin pairs " << twinPairs;
  return text.str();
}

}  // namespace

LevelCheckResult CheckLevel(const ProcessedLevelData& level, const AllColors& palette,
                            const SceneTuning& tuning) {
  LevelCheckResult result;
  int twinPairs = 0;
  // Also sets twinPairs, so it has to run before Summary reads that count.
  const std::vector<bool> paired = PairTwins(level.allPlates, twinPairs);
  const std::map<ColorType, ColorCount> counts = CountColors(level);

  // The order of these calls only sets the order of the messages. No check relies on an earlier
  // one having passed, so each must cope with empty lists and sizes below 1.
  CheckLevelFields(level, result.problems);
  CheckTargetSize(level, tuning, result.problems);
  CheckStacks(level, palette, paired, result.problems);
  CheckTargets(level, palette, result.problems);
  CheckColorBalance(level, counts, result.problems);

  CheckRecheckedTrays(level, tuning, result.warnings);
  CheckMysteryTrayNeighbours(level, tuning, result.warnings);
  // A level 1 with no stacks gets this warning on top of the problem from CheckLevelFields.
  if (level.levelNumber == "1" && level.allPlates.size() < 2) {
    result.warnings.push_back(
        {"allPlates", "level 1 needs at least two stacks: the tutorial hand points at the second"});
  }
  result.summary = Summary(level, counts, twinPairs);
  return result;
}

LevelCheckResult CheckLevelFile(const TextAsset& file, const AllColors& palette,
                                const SceneTuning& tuning) {
  // The level folder refuses such a file before reading it.
  if (std::string problem = NumberOfLevelFile(file.name).problem; !problem.empty()) {
    LevelCheckResult result;
    // The path is empty because the fault lies in the file's name, not at a key inside it.
    result.problems.push_back({"", problem});
    return result;
  }
  ProcessedLevelData level;
  // Only the reading is inside the try, so an exception from CheckLevel is not mistaken for an
  // unreadable file. A read error comes back as a result with one problem and an empty list of
  // warnings.
  try {
    level = ReadProcessedLevelData(file);
  } catch (const engine::JsonReadError& error) {
    LevelCheckResult result;
    result.problems.push_back({error.path(), error.problem()});
    return result;
  }
  return CheckLevel(level, palette, tuning);
}

}  // namespace game
