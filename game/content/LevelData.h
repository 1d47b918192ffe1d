/*
 * Holds a level list record as plain data and gives the JSON reader and writer its layout through
 * kFields, so the record needs no parsing code of its own.
 */
#pragma once
// One entry of the level list file. Only the number of entries is used by the game.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/storage/Json.h"

namespace game {

struct LevelData {
  std::string levelNumber;
  std::int32_t stackSize = 0;
  std::int32_t boxSize = 0;
  std::int32_t mysteryPlateNumber = 0;
  std::int32_t mysteryTrayNumber = 0;
  std::int32_t twinPlateNumber = 0;
  std::int32_t matchQuantity = 0;
  std::vector<std::string> allTargets;
  std::vector<std::string> extraTargets;

  // Pairs each JSON key with the member that holds it. A new member needs an entry here to be read
  // or written, and files read with MissingKeys::Error must then carry its key.
  static constexpr auto kFields =
      std::make_tuple(engine::Field("levelNumber", &LevelData::levelNumber),
                      engine::Field("stackSize", &LevelData::stackSize),
                      engine::Field("boxSize", &LevelData::boxSize),
                      engine::Field("mysteryPlateNumber", &LevelData::mysteryPlateNumber),
                      engine::Field("mysteryTrayNumber", &LevelData::mysteryTrayNumber),
                      engine::Field("twinPlateNumber", &LevelData::twinPlateNumber),
                      engine::Field("matchQuantity", &LevelData::matchQuantity),
                      engine::Field("allTargets", &LevelData::allTargets),
                      engine::Field("extraTargets", &LevelData::extraTargets));
  bool operator==(const LevelData&) const = default;
};

}  // namespace game
