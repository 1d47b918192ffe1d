#include "engine/storage/EmbeddedFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/TextFile.h"

namespace {

const unsigned char kPack[] = {'p', 'a', 'c', 'k'};
const unsigned char kList[] = {'{', '}'};
const unsigned char kBgm[] = {'b'};
const unsigned char kEmpty[] = {0};

// Laid out as the page's files are: a folder with a file and a sub-folder beside it, a folder
// whose name another one starts with, an empty file.
const engine::EmbeddedFile kFiles[] = {
    {"/assets/levels/levels.pack", kPack, sizeof kPack},
    {"/assets/levels/level_list.json", kList, sizeof kList},
    {"/assets/levels/old/1.json", kList, sizeof kList},
    {"/assets/level/other.json", kBgm, sizeof kBgm},
    {"/assets/sounds/bgm.json", kBgm, sizeof kBgm},
    {"/assets/sounds/empty.json", kEmpty, 0},
};
const engine::EmbeddedFiles kTable{kFiles, std::size(kFiles)};

TEST(EmbeddedFilesTest, FindsAFileByItsPathWrittenAnyWayTheFoldersAllow) {
  const struct {
    const char* path;
    const char* found;  // nullptr: none
  } cases[] = {
      {"/assets/levels/levels.pack", "/assets/levels/levels.pack"},
      {"assets/levels/levels.pack", "/assets/levels/levels.pack"},  // from the root
      {"/assets//levels/levels.pack", "/assets/levels/levels.pack"},
      {"/assets/sounds/empty.json", "/assets/sounds/empty.json"},
      {"/assets/levels", nullptr},  // a folder is not a file
      {"/assets/levels/levels.pac", nullptr},
      {"/assets/levels/levels.pack/", nullptr},  // asks for a folder
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const engine::EmbeddedFile* file = kTable.Find(c.path);
    if (!c.found) {
      EXPECT_EQ(file, nullptr) << c.path;
    } else {
      ASSERT_NE(file, nullptr) << c.path;
      EXPECT_STREQ(file->path, c.found) << c.path;
    }
  }
  EXPECT_EQ(kTable.Find("/assets/sounds/empty.json")->size, 0u);
}

TEST(EmbeddedFilesTest, ListsTheFilesDirectlyInAFolderSortedAndNothingForAFolderNotThere) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(kTable.NamesIn("/assets/levels"), (Names{"level_list.json", "levels.pack"}));
  EXPECT_EQ(kTable.NamesIn("assets/levels/"), (Names{"level_list.json", "levels.pack"}));
  EXPECT_EQ(kTable.NamesIn("/assets/level"), (Names{"other.json"}));
  EXPECT_EQ(kTable.NamesIn("/assets/sounds"), (Names{"bgm.json", "empty.json"}));
  // A folder holding only folders is there, and empty.
  EXPECT_EQ(kTable.NamesIn("/assets"), Names{});
  EXPECT_EQ(kTable.NamesIn("/"), Names{});
  EXPECT_FALSE(kTable.NamesIn("/assets/strings").has_value());
  EXPECT_FALSE(kTable.NamesIn("/assets/levels/levels.pack").has_value());
  EXPECT_FALSE(engine::EmbeddedFiles{}.NamesIn("/").has_value());
}

// The host's folders, as the window, the tools and the tests read them.
TEST(EmbeddedFilesTest, HostFoldersListTheirRegularFilesSortedAndAFolderNotThereSaysWhy) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "tf-EmbeddedFilesTest-host";
  fs::remove_all(dir);
  fs::create_directories(dir / "sub.json");
  ASSERT_TRUE(engine::WriteTextFile((dir / "b.json").string(), "b"));
  ASSERT_TRUE(engine::WriteTextFile((dir / "a.txt").string(), ""));
  std::string error;
  const auto names = engine::ListFolderFiles(dir.string(), error);
  ASSERT_TRUE(names.has_value()) << error;
  EXPECT_EQ(*names, (std::vector<std::string>{"a.txt", "b.json"}));
  const auto missing = engine::ListFolderFiles((dir / "none").string(), error);
  EXPECT_FALSE(missing.has_value());
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

// The path parts the content readers take, against std::filesystem's own reading of each path
// (none that starts with two slashes: what those mean is each library's own choice, and ours
// differ).
TEST(EmbeddedFilesTest, PathPartsReadAsTheStandardLibraryReadsThem) {
  namespace fs = std::filesystem;
  const char* const paths[] = {"en.json",    "/assets/strings/zh.json",
                               "a.b.json",   ".json",
                               "..json",     ".",
                               "..",         "",
                               "name",       "dir/",
                               "/",          "/name",
                               "a//b.json",  "a/b/",
                               "/a/b",       "a.",
                               "dir/.hidden"};
  for (const char* path : paths) {
    const fs::path p(path);
    EXPECT_EQ(engine::PathFileName(path), p.filename().string()) << path;
    EXPECT_EQ(engine::PathExtension(path), p.extension().string()) << path;
    EXPECT_EQ(engine::PathStem(path), p.stem().string()) << path;
    EXPECT_EQ(engine::PathParent(path), p.parent_path().string()) << path;
  }
  const std::pair<const char*, const char*> joins[] = {
      {"/assets/levels", "1.json"}, {"dir/", "a.json"}, {"", "a.json"},
      {"dir", "/abs.json"},         {"dir", ""},        {"/", "a"}};
  for (const auto& [dir, name] : joins) {
    EXPECT_EQ(engine::JoinPath(dir, name), (fs::path(dir) / name).string()) << dir << " + " << name;
  }
}

}  // namespace
