/*
 * Reads the packed levels in two stages: SplitLevelPack cuts the text into lines and names the
 * file of each, and ReadPackLine decodes a line's fields into a level and checks it.
 * ReadLevelPackLevels runs both for the whole pack, and ReadLevelPack also turns the results into
 * JSON text. Errors in the packed form name the pack and line, while a decoded level that fails
 * the content check is reported under its JSON file name. An error in one line ends the whole
 * call.
 */
#include "game/content/LevelPack.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/storage/NumberText.h"
#include "game/content/ColorType.h"
#include "game/content/LevelFiles.h"
#include "game/content/ProcessedLevelData.h"

namespace game {
namespace {

constexpr int kColours = 11;  // NoColor to Cream
// 44 letters, 11 colours times 4 combinations of the two flags. A letter's index is its code, so
// reordering them changes what existing packs mean.
constexpr std::string_view kCodes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqr";

// Gives at least one part: empty text yields one empty part, and a trailing separator adds an
// empty last one. The parts point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The same parts as Split, into a fixed array: the number of parts there are, which is above N
// when they do not all fit (only the first N are kept). A line's fields and a tray's coordinates
// are split this way, with nothing made on the heap.
template <std::size_t N>
std::size_t SplitInto(std::string_view text, char separator,
                      std::array<std::string_view, N>& parts) {
  std::size_t count = 0, start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (count < N)
      parts[count] = text.substr(start, end == std::string_view::npos ? end : end - start);
    ++count;
    if (end == std::string_view::npos) return count;
    start = end + 1;
  }
}

// Parses single values of one pack line and puts the pack name and line number before its error
// messages. It keeps a reference to the name, so that string must outlive the reader.
class LineReader {
 public:
  LineReader(const std::string& pack, std::size_t line) : pack_(pack), line_(line) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(pack_ + ":" + std::to_string(line_) + ": " + what);
  }

  std::int32_t Whole(std::string_view text, const char* what) const {
    // Nine characters, the sign included, reach at most 999999999, so value cannot overflow 32
    // bits.
    if (text.empty() || text.size() > 9) Fail(std::string(what) + ": expected a whole number");
    std::int32_t value = 0;
    bool negative = false;
    std::size_t i = 0;
    if (text[0] == '-') {
      negative = true;
      i = 1;
      if (text.size() == 1) Fail(std::string(what) + ": expected a whole number");
    }
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') Fail(std::string(what) + ": expected a whole number");
      value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
  }

  float Number(std::string_view text, const char* what) const {
    const auto value = engine::ParseDecimal(text);
    if (!value)
      Fail(std::string(what) + ": expected a number, found \"" + std::string(text) + "\"");
    return static_cast<float>(*value);
  }

 private:
  const std::string& pack_;
  std::size_t line_;
};

ProcessedLevelData ReadLine(const LineReader& in, std::string_view line, std::string* file) {
  std::array<std::string_view, 8> fields;
  if (SplitInto(line, '\t', fields) != fields.size())
    in.Fail("expected 8 fields separated by tabs");
  *file = std::string(fields[0]);
  // Called for its check alone; the number itself is not kept.
  in.Whole(fields[0], "file");
  ProcessedLevelData level;
  level.levelNumber = std::string(fields[1]);
  level.boxSize = in.Whole(fields[2], "boxSize");
  level.stackSize = in.Whole(fields[3], "stackSize");
  level.matchQuantity = in.Whole(fields[4], "matchQuantity");
  const std::string_view plates = fields[5];
  for (std::size_t i = 0; i < plates.size();) {
    const std::size_t found = kCodes.find(plates[i]);
    if (found == std::string_view::npos) in.Fail("plates: bad stack code");
    // For example 'j' has index 35: 35 % 11 is colour 2, 35 / 11 is 3 and odd, so mystery, and 35
    // / 22 is 1, so twin.
    const int code = static_cast<int>(found);
    PlateInfo plate;
    plate.color = static_cast<ColorType>(code % kColours);
    plate.isMystery = (code / kColours) % 2 == 1;
    plate.isTwin = code / (2 * kColours) == 1;
    plate.stackSize = level.stackSize;
    // Steps past the letter and takes the digits after it: "B12C" is one stack of 12 plates, then
    // one with the level's stackSize.
    std::size_t end = ++i;
    while (end < plates.size() && plates[end] >= '0' && plates[end] <= '9') ++end;
    if (end > i) plate.stackSize = in.Whole(plates.substr(i, end - i), "plates");
    i = end;
    level.allPlates.push_back(plate);
  }
  const std::string_view targets = fields[6];
  for (std::size_t i = 0; i < targets.size();) {
    const std::size_t found = kCodes.find(targets[i]);
    // Targets carry no flags, so only the first 11 letters are accepted.
    if (found == std::string_view::npos || found >= kColours) in.Fail("targets: bad colour code");
    TargetData data;
    data.color = ColorTypeName(static_cast<ColorType>(found));
    data.quantity = level.matchQuantity;
    ++i;
    if (i < targets.size() && targets[i] == '*') {
      // After '*' a number is required: with no digits Whole gets empty text and fails.
      std::size_t end = ++i;
      while (end < targets.size() && targets[end] >= '0' && targets[end] <= '9') ++end;
      data.quantity = in.Whole(targets.substr(i, end - i), "targets");
      i = end;
    }
    level.allTargets.push_back(data);
  }
  // Without this test an empty field would count as one empty tray and fail the x,y,z split. A
  // trailing ';' does fail that way.
  if (!fields[7].empty()) {
    std::size_t start = 0;
    while (start != std::string_view::npos) {
      const std::size_t end = fields[7].find(';', start);
      std::string_view tray =
          fields[7].substr(start, end == std::string_view::npos ? end : end - start);
      start = end == std::string_view::npos ? end : end + 1;
      TrayData data;
      data.idx = static_cast<std::int32_t>(level.allTrays.size());
      // The 'm' has to go before the split, or it would stay attached to z.
      if (!tray.empty() && tray.back() == 'm') {
        data.isMystery = true;
        tray.remove_suffix(1);
      }
      std::array<std::string_view, 3> xyz;
      if (SplitInto(tray, ',', xyz) != xyz.size()) in.Fail("trays: expected x,y,z");
      data.position = {in.Number(xyz[0], "trays"), in.Number(xyz[1], "trays"),
                       in.Number(xyz[2], "trays")};
      level.allTrays.push_back(data);
    }
  }
  return level;
}

}  // namespace

std::vector<PackedLevel> ReadLevelPackLevels(const TextAsset& pack, const std::string& dir) {
  std::vector<PackedLevel> levels;
  for (const PackLine& line : SplitLevelPack(pack, dir))
    levels.push_back({line.name, ReadPackLine(pack.name, line)});
  return levels;
}

std::vector<PackLine> SplitLevelPack(const TextAsset& pack, const std::string& dir) {
  std::vector<PackLine> levels;
  const std::vector<std::string_view> lines = Split(pack.text, '\n');
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are skipped but still counted, so line numbers in errors match the pack file.
    if (line.empty()) continue;
    const LineReader in(pack.name, i + 1);
    const std::string_view file = line.substr(0, line.find('\t'));
    in.Whole(file, "file");
    // The line is copied, so a PackLine stays valid after the pack text is gone.
    levels.push_back({dir + "/" + std::string(file) + ".json", i + 1, std::string(line)});
  }
  return levels;
}

ProcessedLevelData ReadPackLine(const std::string& packName, const PackLine& line) {
  std::string file;
  ProcessedLevelData level = ReadLine(LineReader(packName, line.number), line.text, &file);
  CheckProcessedLevelData(level, line.name);
  return level;
}

std::vector<TextAsset> ReadLevelPack(const TextAsset& pack, const std::string& dir) {
  std::vector<TextAsset> files;
  for (const PackedLevel& packed : ReadLevelPackLevels(pack, dir))
    files.push_back({packed.name, WriteProcessedLevelData(packed.level, false)});
  return files;
}

}  // namespace game
