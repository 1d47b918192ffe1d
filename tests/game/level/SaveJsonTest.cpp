// The level snapshot and writing it as a baked level file, on the real headless scene.

#include "game/level/SaveJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "game/board/Plate.h"
#include "game/board/Tray.h"
#include "game/content/LevelFiles.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/level/LevelManager.h"
#include "tests/game/level/LevelTestSupport.h"

namespace level_tests {
namespace {

namespace fs = std::filesystem;

// A data folder of the test's own, removed afterwards; it starts missing.
class DataFolder {
 public:
  DataFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            (std::string("trayfall-") + info->test_suite_name() + "-" + info->name());
    fs::remove_all(path_);
  }
  ~DataFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the stack's colouring does at build time; the snapshot refresh reads it back.
void NoteColours(game::LevelInfo& info) {
  for (auto& plate : info.allPlates) plate->colorInfo = plate->plateInfo.color;
}

TEST(SaveJsonTest, WritesTheRefreshedSnapshotUnderDataAndReplacesItTheSecondTime) {
  auto trays = Row(3);
  trays[1].mystery = true;
  auto stacks = Stacks(9);
  stacks[0].mystery = stacks[5].mystery = true;
  stacks[8].twin = true;  // flagged, but no stack after it: not a twin
  GameFixture f(Files({GameFixture::LevelJson("12a", 2, 3, trays, stacks, {"Red", "Blue"})}));
  DataFolder folder;
  f.services().application.SetDataPath(folder.path().string());
  f.Start();
  auto& lm = f.levels();
  game::SaveJson& save = *lm.saveRef;
  NoteColours(*lm.levelInfo);
  EXPECT_FALSE(save.data.allPlates[8].isTwin);

  // Play has moved on: a stack revealed, a stack played and gone, a tray moved, a tray gone.
  auto plates = lm.levelInfo->allPlates;
  auto all = lm.levelInfo->allTrays;
  plates[0]->isMystery = false;
  plates[1]->colorInfo = game::ColorType::Cream;
  engine::Destroy(plates[5]->gameObject());
  all[0]->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
  all[1]->isMystery = false;
  engine::Destroy(all[2]->gameObject());
  f.Frame();

  EXPECT_EQ(save.SaveToJson(), std::nullopt);
  const fs::path expectedPath = folder.path() / "Data" / "Level 12a.json";
  EXPECT_EQ(save.jsonFilePath, expectedPath.string());
  EXPECT_TRUE(f.log().Contains(engine::LogLevel::Info, "Data saved to " + expectedPath.string()));
  const std::string text = ReadFile(expectedPath);
  EXPECT_NE(text.find("\n  \"boxSize\""), std::string::npos) << "indented";
  game::ProcessedLevelData written = game::ReadProcessedLevelData({"written", text});
  EXPECT_EQ(written, save.data);

  EXPECT_EQ(written.levelNumber, "12a");
  EXPECT_EQ(written.stackSize, 2);
  EXPECT_EQ(written.matchQuantity, 3);
  ASSERT_EQ(written.allPlates.size(), 9u);
  EXPECT_FALSE(written.allPlates[0].isMystery) << "revealed before writing";
  EXPECT_EQ(written.allPlates[1].color, game::ColorType::Cream);
  EXPECT_TRUE(written.allPlates[5].isMystery) << "played and destroyed: the snapshot entry stays";
  EXPECT_EQ(written.allPlates[5].color, game::ColorType::Blue);
  EXPECT_EQ(written.allPlates[4].color, game::ColorType::Green);
  EXPECT_FALSE(written.allPlates[8].isTwin);
  ASSERT_EQ(written.allTrays.size(), 3u);
  EXPECT_EQ(written.allTrays[0].position, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_FALSE(written.allTrays[1].isMystery);
  EXPECT_EQ(written.allTrays[2].position, glm::vec3(6.0f, 0.0f, 0.0f))
      << "destroyed: the snapshot position stays";
  EXPECT_EQ(written.allTargets.size(), 2u);
  EXPECT_EQ(written.allTargets[1].color, "Blue");

  // A second write replaces the file.
  all[0]->transform()->SetLocalPosition({4.0f, 5.0f, 6.0f});
  EXPECT_EQ(save.SaveToJson(), std::nullopt);
  written = game::ReadProcessedLevelData({"written", ReadFile(expectedPath)});
  EXPECT_EQ(written.allTrays[0].position, glm::vec3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(written, save.data);
}

// Three red plates of a twin pair, a red target with two places and no dock that takes red: the
// top plate stays on the board as the stack that stands there. A refresh reads that stack, which
// is still one of the pair, not the half that flew away.
TEST(SaveJsonTest, RefreshAfterAPartWayTapReadsTheStackStillStandingThere) {
  const int red = static_cast<int>(game::ColorType::Red);
  const int blue = static_cast<int>(game::ColorType::Blue);
  GameFixture f(Files(
      {GameFixture::LevelJson("1", 1, 2, Row(1), {{red, 3, false, true}, {blue, 1, false, true}},
                              {"Red", "Blue", "Green"})}));
  f.Start();
  f.Advance(0.5);
  auto& lm = f.levels();
  ASSERT_EQ(lm.levelInfo->allPlates.size(), 2u);
  const int unlocked = lm.GetUnlockedDocksCount();
  for (int i = 0; i < unlocked; ++i) {
    f.core().docks[static_cast<std::size_t>(i)]->color =
        i == 0 ? game::ColorType::Green : game::ColorType::Purple;
  }
  game::Plate* tapped = f.stack(0);

  f.Hit(0);
  ASSERT_FALSE(f.core().isGameOver);
  game::Plate* standing = lm.levelInfo->allPlates.at(0).get();
  ASSERT_NE(standing, tapped) << "the placement stopped part-way";
  standing->colorInfo = game::ColorType::Cream;  // marks what the refresh reads

  game::SaveJson& save = *lm.saveRef;
  save.UpdateData();
  ASSERT_EQ(save.data.allPlates.size(), 2u);
  EXPECT_EQ(save.data.allPlates[0].color, game::ColorType::Cream);
  EXPECT_TRUE(save.data.allPlates[0].isTwin);
  EXPECT_TRUE(save.data.allPlates[1].isTwin);
  EXPECT_EQ(save.data.allPlates[0].stackSize, 3) << "the snapshot's size is kept";
}

TEST(SaveJsonTest, OnlyPlainLevelNamesMakeAFileName) {
  const fs::path data = "/data";
  EXPECT_EQ(game::SaveJson::LevelFilePath(data, "12a"), data / "Data" / "Level 12a.json");
  EXPECT_EQ(game::SaveJson::LevelFilePath(data, "7 b.c"), data / "Data" / "Level 7 b.c.json");
  const std::string refused[] = {
      "",      "..",    "../../etc/passwd",     "a/b",         "/abs",  "a\\b",
      "..\\x", "C:\\x", std::string("a\0b", 3), "line\nbreak", "tab\t", "\x7f"};
  for (const std::string& name : refused) {
    EXPECT_EQ(game::SaveJson::LevelFilePath(data, name), std::nullopt) << "name: " << name;
  }
}

TEST(SaveJsonTest, RefusedNamesAndUnwritableFoldersWriteNothingAndSaySo) {
  struct Case {
    const char* what;
    std::string levelName;
    bool dataPathIsAFile;
    const char* errorFragment;
  };
  const Case cases[] = {
      {"a name leaving the folder", "../../escape", false, "is not a plain file name"},
      {"a name with a separator", "sub/12", false, "is not a plain file name"},
      {"a data folder that is a file", "12", true, "cannot create"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    fs::create_directories(folder.path());
    fs::path dataPath = folder.path() / "data";
    if (c.dataPathIsAFile) std::ofstream(dataPath) << "not a folder";
    GameFixture f(Files({GameFixture::LevelJson(c.levelName, 2, 2, Row(1), Stacks(4), {"Red"})}));
    f.services().application.SetDataPath(dataPath.string());
    f.Start();
    game::SaveJson& save = *f.levels().saveRef;
    const auto error = save.SaveToJson();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.errorFragment), std::string::npos) << *error;
    EXPECT_TRUE(f.log().Contains(engine::LogLevel::Error, c.errorFragment));
    EXPECT_FALSE(f.log().Contains(engine::LogLevel::Info, "Data saved to"));
    EXPECT_TRUE(save.jsonFilePath.empty());
    // Nothing anywhere under the test's folder but what the test put there.
    std::vector<fs::path> found;
    for (auto& entry : fs::recursive_directory_iterator(folder.path()))
      found.push_back(entry.path());
    EXPECT_EQ(found, c.dataPathIsAFile ? std::vector<fs::path>{dataPath} : std::vector<fs::path>{});
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escape.json"));
  }
}

}  // namespace
}  // namespace level_tests
