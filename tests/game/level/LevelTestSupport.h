#pragma once
// Small level descriptions shared by the level tests, on top of the game fixture.

#include <string>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "tests/support/GameFixture.h"

namespace level_tests {

using testing_support::GameFixture;
using testing_support::GameSetup;
using Stack = GameFixture::StackSpec;
using TrayAt = GameFixture::TraySpec;

// n trays in one row on the board, 3 apart so that none covers or neighbours another.
inline std::vector<TrayAt> Row(int n, float y = 0.0f) {
  std::vector<TrayAt> trays;
  for (int i = 0; i < n; ++i) trays.push_back({3.0f * static_cast<float>(i), y, 0.0f});
  return trays;
}

// n plain stacks of colours 1, 2, 3, 1, ...
inline std::vector<Stack> Stacks(int n) {
  std::vector<Stack> stacks;
  for (int i = 0; i < n; ++i) stacks.push_back({1 + i % 3});
  return stacks;
}

// A small valid level named `name`: one tray, four stacks, one target.
inline std::string SmallLevel(const std::string& name) {
  return GameFixture::LevelJson(name, 2, 2, Row(1), Stacks(4), {"Red"});
}

// `level` with allPlates[index].stackSize replaced (by a number, or anything else).
inline std::string WithStackSize(const std::string& level, int index, const engine::Json& size) {
  auto json = engine::Json::parse(level);
  json["allPlates"][static_cast<std::size_t>(index)]["stackSize"] = size;
  return json.dump(2);
}

// A fixture set-up with these level files and start level (0: the stored default).
inline GameSetup Files(std::vector<std::string> levels, int startLevel = 0) {
  GameSetup setup;
  setup.levels = std::move(levels);
  setup.startLevel = startLevel;
  return setup;
}

// A progress record with both counters set.
inline std::string Progress(int currentLevel, int withoutHardCount) {
  engine::Json progress = {
      {"_currentLevel", currentLevel},  {"_currentLevelWithoutHardCount", withoutHardCount},
      {"_tutorialProgress", 100},       {"_levelProgressList", engine::Json::array()},
      {"_mysteryPlateUnlocked", false}, {"_mysteryTrayUnlocked", false},
      {"_twinPlateUnlocked", false}};
  return progress.dump();
}

}  // namespace level_tests
