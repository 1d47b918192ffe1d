#pragma once
// The bundled levels in one compact text file, as the web page packs them (levels/levels.pack,
// written by scripts/web/pack-assets.mjs): the same levels as the folder's numbered JSON files in
// fewer bytes, which matters once the page is compressed. One level per line, fields separated by
// tabs:
//
//   FILE  LEVELNUMBER  BOXSIZE  STACKSIZE  MATCHQUANTITY  PLATES  TARGETS  TRAYS
//
//   - PLATES: one token per stack, in order: the letter of code colour + 11 (mystery) + 22
//     (twin) in "A-Za-r", then the stack's plates in decimal when they differ from STACKSIZE;
//   - TARGETS: one letter per target, in order, its colour's value as a stack code, then '*' and
//     its quantity when that differs from MATCHQUANTITY;
//   - TRAYS: 'x,y,z' per tray separated by ';', an 'm' after z for a mystery tray; idx is the
//     tray's place in the list.
//
// Each level comes out as the JSON text of its file (named DIR/FILE.json), so everything after the
// loader reads what it reads from the folder.

#include <cstddef>
#include <string>
#include <vector>

#include "game/content/ProcessedLevelData.h"
#include "game/content/TextAsset.h"

namespace game {

inline constexpr const char* kLevelPackName = "levels.pack";

struct PackedLevel {
  std::string name;  // DIR/FILE.json, the file it stands for
  ProcessedLevelData level;
};

// The levels of a pack, in its line order, read and checked as the level files are
// (CheckProcessedLevelData). Throws std::runtime_error naming the pack, the line and what is
// wrong, or engine::JsonReadError naming the level's file and key.
std::vector<PackedLevel> ReadLevelPackLevels(const TextAsset& pack, const std::string& dir);
// The same levels as the JSON text of their files.
std::vector<TextAsset> ReadLevelPack(const TextAsset& pack, const std::string& dir);

// A level of a pack as it stands there, not read yet.
struct PackLine {
  std::string name;        // DIR/FILE.json, the file it stands for
  std::size_t number = 0;  // its line in the pack, from 1
  std::string text;        // the line, without its end
};

// The levels of a pack, in its line order, unread: of each line only the file it stands for is
// looked at, so that a start needs to read only the level it builds (ReadPackLine). Throws
// std::runtime_error naming the pack and the line when that file is not a whole number.
std::vector<PackLine> SplitLevelPack(const TextAsset& pack, const std::string& dir);
// One level of SplitLevelPack, read and checked as ReadLevelPackLevels reads it, with the same
// errors; `packName` names the pack in them.
ProcessedLevelData ReadPackLine(const std::string& packName, const PackLine& line);

}  // namespace game
