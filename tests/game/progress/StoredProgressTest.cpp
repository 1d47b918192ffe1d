// The progress record over the real SQLite store: what a damaged or foreign row does across runs.
#if !defined(__EMSCRIPTEN__)

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/progress/UserProgressModel.h"
#include "platform/storage/native/SqliteKeyValueStore.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class StoredProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tf-progress-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "prefs.db").string();
    engine::Log::SetStderrEnabled(false);
  }
  void TearDown() override {
    UserProgressModel::ResetForTests();
    engine::Storage::Install(nullptr);
    store.reset();
    engine::Log::SetStderrEnabled(true);
    fs::remove_all(dir);
  }
  // A new run of the program over the file.
  UserProgressModel& Launch() {
    UserProgressModel::ResetForTests();
    engine::Storage::Install(nullptr);
    store.reset();
    auto opened = platform::storage::SqliteKeyValueStore::Open(file);
    EXPECT_TRUE(opened) << opened.error;
    store = std::move(opened.store);
    engine::Storage::Install(store.get());
    return UserProgressModel::Instance();
  }
  void Exec(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  fs::path dir;
  std::string file;
  std::unique_ptr<platform::storage::SqliteKeyValueStore> store;
};

// The store used to skip a row it could not read, so the record saw no progress at all and its
// next save replaced the row: the player's progress was gone.
TEST_F(StoredProgressTest, ARowOfUnknownKindIsKeptAsideAndSurvivesTheNextSave) {
  Launch().UpdateLevels(1, 1);
  Exec("UPDATE entries SET kind = 'json' WHERE key = 'UserProgressData'");

  engine::RecordingLogSink log;
  UserProgressModel& progress = Launch();
  EXPECT_EQ(progress.CurrentLevel(), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept it under UserProgressData.corrupt"));
  progress.UpdateLevels(1, 1);

  Launch();
  EXPECT_EQ(UserProgressModel::Instance().CurrentLevel(), 2);
  EXPECT_EQ(store->Keys(),
            (std::vector<std::string>{"UserProgressData", "UserProgressData.corrupt"}));
  store.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT kind, text_value FROM entries WHERE key = 'UserProgressData.corrupt'",
                     -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "json");
  EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)))
                .find(R"("_currentLevel":2,)"),
            std::string::npos);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// Another program that wrote the file since this one opened it (the lock keeps that from
// happening; this is the second guard): a win here stores the higher level, read from the file.
TEST_F(StoredProgressTest, ASaveReadsTheFileAndNeverTakesTheStoredLevelBack) {
  Launch().UpdateLevels(1, 1);
  UserProgressModel& progress = Launch();
  ASSERT_EQ(progress.CurrentLevel(), 2);
  Exec(R"(UPDATE entries SET text_value = '{"_currentLevel":9,"_currentLevelWithoutHardCount":8}')"
       " WHERE key = 'UserProgressData'");
  progress.UpdateLevels(1, 1);
  EXPECT_EQ(progress.CurrentLevel(), 3);
  UserProgressModel& next = Launch();
  EXPECT_EQ(next.CurrentLevel(), 9);
  EXPECT_EQ(next.CurrentLevelWithoutHardCount(), 8);
}

}  // namespace
}  // namespace game

#endif  // !__EMSCRIPTEN__
