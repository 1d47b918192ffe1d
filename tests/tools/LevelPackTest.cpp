// The web page's level pack read by the game: the page's packing of the bundled folder
// (scripts/web/pack-assets.mjs, run with node) gives the same levels, in the same order and under
// the same names, as the numbered JSON files; and a broken line is refused naming the line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "game/content/LevelFiles.h"
#include "game/content/LevelPack.h"
#include "game/scene/GameContent.h"
#include "platform/app/StartUp.h"

namespace {

namespace fs = std::filesystem;

TEST(LevelPackTest, ThePagesPackReadsAsTheBundledFiles) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  const std::string assets = game::GameContent::DefaultAssetsDir();
  const fs::path out =
      fs::temp_directory_path() / ("trayfall-level-pack-test-" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string command = "node \"" + assets + "/../scripts/web/pack-assets.mjs\" \"" + assets +
                              "\" \"" + out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_TRUE(fs::exists(out / "levels" / game::kLevelPackName));
  ASSERT_FALSE(fs::exists(out / "levels" / "1.json")) << "the numbered files should be packed";

  const auto files = game::GameContent::ReadLevelFolder(assets + "/levels");
  const auto packed = game::GameContent::ReadLevelFolder((out / "levels").string());
  ASSERT_EQ(packed.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(fs::path(packed[i].name).filename(), fs::path(files[i].name).filename());
    EXPECT_EQ(game::ReadProcessedLevelData(packed[i]), game::ReadProcessedLevelData(files[i]))
        << files[i].name;
  }
  // Loaded as the tools load it (every level read at once) and as the page loads it (each level
  // read when it is built): the same levels under the files' names.
  const auto paths = game::GameContentPaths::In(out.string());
  const auto atLoad = platform::LoadContent({}, paths);
  ASSERT_EQ(atLoad->prefabs.processedLevels.size(), files.size());
  ASSERT_TRUE(atLoad->prefabs.levelData.has_value());
  EXPECT_EQ(atLoad->prefabs.levelData->levels.size(),
            game::ReadAllLevelData(atLoad->prefabs.levelDataJson).levels.size());
  const auto whenBuilt = game::GameContent::Load(paths, game::LevelReading::WhenBuilt);
  EXPECT_TRUE(whenBuilt->prefabs.processedLevels.empty());
  for (const game::GameContent* content : {atLoad.get(), whenBuilt.get()}) {
    const auto& prefabs = content->prefabs;
    ASSERT_EQ(prefabs.processedLevelDataFiles.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(fs::path(prefabs.processedLevelDataFiles[i].name).filename(),
                fs::path(files[i].name).filename());
      EXPECT_EQ(prefabs.Level(i), game::ReadProcessedLevelData(files[i])) << files[i].name;
    }
  }
  fs::remove_all(out);
}

// A pack line the level files' reader would refuse is refused as it is unpacked, naming the file
// it stands for and the key.
TEST(LevelPackTest, ALevelTheFileReaderRefusesIsRefusedFromThePack) {
  const struct {
    const char* line;
    const char* key;
  } cases[] = {
      {"7\t7\t1\t0\t2\tC\tB\t0,0,0\n", "stackSize"},
      {"7\t7\t1\t3\t0\tC\tB\t0,0,0\n", "matchQuantity"},
      {"7\t7\t1\t3\t2\tC65\tB\t0,0,0\n", "allPlates[0].stackSize"},
  };
  for (const auto& c : cases) {
    try {
      game::ReadLevelPackLevels({"levels.pack", c.line}, "levels");
      ADD_FAILURE() << "read: " << c.line;
    } catch (const std::runtime_error& error) {
      const std::string what = error.what();
      EXPECT_EQ(what.rfind(std::string("levels/7.json: ") + c.key + ":", 0), 0u) << what;
    }
  }
}

TEST(LevelPackTest, ABrokenLineIsRefusedNamingIt) {
  const std::string good = "1\t1\t1\t3\t2\tCBC4B2\tBC*3\t0,0.75,-1m\n";
  const auto levels = game::ReadLevelPack({"levels.pack", good}, "levels");
  ASSERT_EQ(levels.size(), 1u);
  const auto level = game::ReadProcessedLevelData(levels[0]);
  EXPECT_EQ(levels[0].name, "levels/1.json");
  ASSERT_EQ(level.allPlates.size(), 4u);
  EXPECT_EQ(level.allPlates[2].stackSize, 4);
  EXPECT_EQ(level.allPlates[3].stackSize, 2);
  ASSERT_EQ(level.allTargets.size(), 2u);
  EXPECT_EQ(level.allTargets[0].color, "Red");
  EXPECT_EQ(level.allTargets[0].quantity, 2);
  EXPECT_EQ(level.allTargets[1].color, "Green");
  EXPECT_EQ(level.allTargets[1].quantity, 3);
  EXPECT_TRUE(level.allTrays[0].isMystery);
  EXPECT_FLOAT_EQ(level.allTrays[0].position.z, -1.0f);
  for (const std::string bad :
       {"1\t1\t1\t3\t2\tC!\tB\t0,0,0\n", "1\t1\t1\t3\t2\tC\tB\n", "1\t1\t1\t3\t2\tC\tB\t0,x,0\n",
        "1\t1\t1\t3\t2\tC\tZ\t0,0,0\n", "1\t1\t1\t3\t2\tC\tB\t0,0,0\t\n",
        "1\t1\t1\t3\t2\tC\tB\t0,0\n", "1\t1\t1\t3\t2\tC\tB\t0,0,0,0\n",
        "1\t1\t1\t3\t2\tC\tB\t0,0,0;\n"}) {
    try {
      game::ReadLevelPack({"levels.pack", "\n" + bad}, "levels");
      ADD_FAILURE() << "read: " << bad;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).rfind("levels.pack:2: ", 0), 0u) << error.what();
    }
  }
}

}  // namespace
