#pragma once
// What every front-end does the same way before it plays: the content options of its command
// line, and loading the content. Content that cannot be read at start-up is fatal: the window and
// the simulator end with status 2 and the message, the page shows it.

#include <memory>
#include <string>

#include "game/scene/GameContent.h"
#include "platform/app/CommandLine.h"

namespace platform {

struct ContentOptions {
  std::string levelsDir;      // empty: the bundled levels
  std::string levelListFile;  // empty: the bundled list
};

// When the current argument is --levels DIR or --level-list FILE, takes it into `into` and
// answers true. `missing` is set when it has no value (false) or an empty one (true).
bool ContentOption(CommandLine& line, ContentOptions& into, bool& missing);

// Loads the content from `paths` with the options' files in place of the bundled ones, and reads
// every level file as the game would build it. Throws std::runtime_error naming the file and, for
// a bad JSON file, the key path and the problem.
std::unique_ptr<game::GameContent> LoadContent(
    const ContentOptions& options,
    game::GameContentPaths paths = game::GameContentPaths::Bundled());

// The usage lines of the content options.
const char* ContentUsage();

}  // namespace platform
