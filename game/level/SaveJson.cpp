#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/level/SaveJson.h"

namespace game {

void SaveJson::Initialize() {}
void SaveJson::UpdateData() {}
std::optional<std::string> SaveJson::SaveToJson() { return {}; }
std::optional<std::filesystem::path> SaveJson::LevelFilePath(const std::filesystem::path& dataFolder,
                                                            const std::string& levelName) { return {}; }

}  // namespace game
