/*
 * Builds a headless game for a test: saved progress goes into the store, the level content is
 * chosen, and the game is made from both. Construction does not start play; Start does. Scripts
 * and stack lookups then go through the runner, so they act on the same game. LevelJson stands
 * apart and makes level text that can be given to a later setup.
 */
#include "tests/support/GameFixture.h"

#include "engine/storage/JsonValue.h"
#include "game/content/LevelFiles.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/level/LevelManager.h"
#include "game/progress/UserProfileConstant.h"

namespace testing_support {

GameFixture::GameFixture(GameSetup setup) {
  engine::Log::SetStderrEnabled(false);
  log_ = std::make_unique<engine::RecordingLogSink>();
  // A store passed in replaces the fixture's own, which lets one test carry saved progress from
  // one fixture to the next.
  engine::KeyValueStore* store = setup.store ? setup.store : &store_;
  // A startLevel of 0 leaves the store untouched, so progress already in a passed store survives;
  // a positive one overwrites it.
  if (setup.startLevel > 0) {
    engine::Json progress = {
        {"_currentLevel", setup.startLevel}, {"_currentLevelWithoutHardCount", setup.startLevel},
        {"_tutorialProgress", 100},          {"_levelProgressList", engine::Json::array()},
        {"_mysteryPlateUnlocked", false},    {"_mysteryTrayUnlocked", false},
        {"_twinPlateUnlocked", false}};
    store->SetString(game::UserProfileConstant::KeyUserProgress, progress.dump());
  }
  std::unique_ptr<game::GameContent> content;
  // Without level texts the bundled set is loaded, and setup.levelList is then ignored.
  if (setup.levels.empty()) {
    content = game::GameContent::Load(game::GameContentPaths::Bundled());
  } else {
    std::vector<game::TextAsset> files;
    for (std::size_t i = 0; i < setup.levels.size(); ++i) {
      // File names count from 1, so the text at index 0 becomes level1.json.
      files.push_back({"level" + std::to_string(i + 1) + ".json", setup.levels[i]});
    }
    std::string listText =
        setup.levelList.empty() ? game::LevelListFor(setup.levels.size()) : setup.levelList;
    content = game::GameContent::FromTexts(std::move(files), {"level_list.json", listText});
  }
  platform::HeadlessOptions options;
  options.store = store;
  options.seed = setup.seed;
  options.screenWidth = setup.screenWidth;
  options.screenHeight = setup.screenHeight;
  game_ = std::make_unique<platform::HeadlessGame>(std::move(content), options);
}

GameFixture::~GameFixture() {
  // The game goes before the log sink, so the sink is still there while the game is torn down.
  game_.reset();
  log_.reset();
}

void GameFixture::Start() { game_->Start(); }

// Dereferenced without a check, so the game must already have its level manager.
game::LevelManager& GameFixture::levels() { return *game_->refs().levelManager; }
game::CoreGameplay& GameFixture::core() { return *game_->refs().coreGameplay; }

game::Plate* GameFixture::stack(int index) {
  // The runner's frame step is run first so that the index is looked up after it; each call to
  // stack therefore has that side effect.
  runner().AfterFrame();
  return runner().stacks().StandingAt(index);
}

void GameFixture::Play(const std::string& script) {
  runner().RunFrom(platform::ParseScript(script, "test.sim"), 0);
}

std::string GameFixture::LevelJson(const std::string& name, int stackSize, int matchQuantity,
                                   const std::vector<TraySpec>& trays,
                                   const std::vector<StackSpec>& stacks,
                                   const std::vector<std::string>& targets) {
  engine::Json level;
  level["levelNumber"] = name;
  level["boxSize"] = static_cast<int>(trays.size());
  level["stackSize"] = stackSize;
  level["matchQuantity"] = matchQuantity;
  level["allPlates"] = engine::Json::array();
  for (auto& s : stacks) {
    level["allPlates"].push_back({{"color", s.color},
                                  {"stackSize", s.size ? s.size : stackSize},
                                  {"isMystery", s.mystery},
                                  {"isTwin", s.twin}});
  }
  level["allTargets"] = engine::Json::array();
  for (auto& t : targets)
    level["allTargets"].push_back({{"color", t}, {"quantity", matchQuantity}});
  level["allTrays"] = engine::Json::array();
  // Trays are numbered from 0 in the order given.
  int idx = 0;
  for (auto& t : trays) {
    level["allTrays"].push_back({{"idx", idx++},
                                 {"position", {{"x", t.x}, {"y", t.y}, {"z", t.z}}},
                                 {"isMystery", t.mystery}});
  }
  return level.dump(2);
}

}  // namespace testing_support
