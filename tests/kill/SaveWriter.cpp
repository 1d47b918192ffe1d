// The writer child of the kill test: opens the store file it is given, plays the bundled levels by
// giving each up at once (every skip saves the progress record and flushes), and after every
// flush that returned writes "ack <currentLevel> <currentLevelWithoutHardCount>" on standard
// output ("found ..." first, for what it found stored). It runs until it is killed; the test kills
// it with SIGKILL at a random moment.
//
//   trayfall-save-writer STORE_FILE

#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "game/level/LevelManager.h"
#include "game/progress/UserProgressModel.h"
#include "game/scene/GameContent.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/storage/native/SqliteKeyValueStore.h"

namespace {

// One write(2) per line: nothing sits in a buffer when the kill comes.
void Ack(const char* word, const game::UserProgressModel& progress) {
  const std::string line = std::string(word) + " " + std::to_string(progress.CurrentLevel()) + " " +
                           std::to_string(progress.CurrentLevelWithoutHardCount()) + "\n";
  if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) ::_exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trayfall-save-writer STORE_FILE\n");
    return 2;
  }
  engine::Log::SetStderrEnabled(false);
  auto opened = platform::storage::SqliteKeyValueStore::Open(argv[1]);
  if (!opened) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return 1;
  }
  platform::storage::SqliteKeyValueStore& store = *opened.store;
  platform::HeadlessOptions options;
  options.store = &store;
  platform::HeadlessGame game(game::GameContent::Load(game::GameContentPaths::Bundled()), options);
  game.Start();
  const game::UserProgressModel& progress = game::UserProgressModel::Instance();
  Ack("found", progress);  // what the start found stored
  for (;;) {
    const int before = progress.CurrentLevel();
    game.refs().levelManager->SkipLevel();
    game.Advance(0.15);
    if (progress.CurrentLevel() != before && store.pendingCount() == 0) Ack("ack", progress);
  }
}
