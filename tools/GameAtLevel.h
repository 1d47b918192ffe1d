#pragma once
// The real game set up to open one level file as level number N, for the tools that build a level
// on the game (the replay, the pace player, the level picture): level n loads file n, so every file
// up to N holds the level, and the stored progress starts at N past the tutorial.

#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "game/scene/GameContent.h"

namespace tools {

// Content whose level files 1 to `levelNumber` are all `levelText`, with a level list as long.
std::unique_ptr<game::GameContent> ContentAtLevel(const std::string& levelText, int levelNumber);

// Writes progress into `store` that starts the game at `levelNumber` with the tutorial done.
// `mechanicsUnlocked`: mystery plates and trays and twins count as already introduced (no
// introduction shows when the level has them).
void StartAtLevel(engine::KeyValueStore& store, int levelNumber, bool mechanicsUnlocked);

}  // namespace tools
