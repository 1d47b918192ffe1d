#include "platform/app/StartUp.h"

#include "game/content/LevelFiles.h"

namespace platform {

bool ContentOption(CommandLine& line, ContentOptions& into, bool& missing) {
  for (auto [name, field] :
       {std::pair{"--levels", &into.levelsDir}, std::pair{"--level-list", &into.levelListFile}}) {
    if (auto v = line.Value(name, missing)) {
      if (v->empty()) {
        missing = true;
        return true;
      }
      *field = *v;
      return true;
    }
    if (missing) return false;
  }
  return false;
}

std::unique_ptr<game::GameContent> LoadContent(const ContentOptions& options,
                                               game::GameContentPaths paths) {
  if (!options.levelsDir.empty()) paths.levelsDir = options.levelsDir;
  if (!options.levelListFile.empty()) paths.levelListFile = options.levelListFile;
  auto content = game::GameContent::Load(paths);
  // The game would log a bad level file when it comes to build it and carry on; at start-up it is
  // named and the program stops before playing. Each level is read once, here (a packed one was
  // read and checked as it was unpacked), and kept for when it is built.
  auto& prefabs = content->prefabs;
  prefabs.levelData = game::ReadAllLevelData(prefabs.levelDataJson);
  if (prefabs.processedLevels.empty()) {
    prefabs.processedLevels.reserve(prefabs.processedLevelDataFiles.size());
    for (const auto& file : prefabs.processedLevelDataFiles)
      prefabs.processedLevels.push_back(game::ReadProcessedLevelData(file));
  }
  return content;
}

const char* ContentUsage() {
  return "  --levels DIR        baked level files, in the order of the number in their names "
         "(default: bundled)\n"
         "  --level-list FILE   the level list (default: bundled)\n";
}

}  // namespace platform
