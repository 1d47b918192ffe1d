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
  fs::remove_all(out);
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
  for (const std::string bad : {"1\t1\t1\t3\t2\tC!\tB\t0,0,0\n", "1\t1\t1\t3\t2\tC\tB\n",
                                "1\t1\t1\t3\t2\tC\tB\t0,x,0\n", "1\t1\t1\t3\t2\tC\tZ\t0,0,0\n"}) {
    try {
      game::ReadLevelPack({"levels.pack", "\n" + bad}, "levels");
      ADD_FAILURE() << "read: " << bad;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).rfind("levels.pack:2: ", 0), 0u) << error.what();
    }
  }
}

}  // namespace
