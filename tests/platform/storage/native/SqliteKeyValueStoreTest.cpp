// The SQLite store exists only in native builds.
#if !defined(__EMSCRIPTEN__)

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/storage/native/SqliteKeyValueStore.h"

using namespace engine;
using platform::storage::SqliteKeyValueStore;
namespace fs = std::filesystem;

namespace {

// Puts the SQLite store through real files: a test opens a store in a folder of its own, writes,
// and then checks what a later open or a raw SQLite connection finds there. Changes wait in memory
// until a flush, so the tests compare what the store answers with what the file holds, also after
// a crash, a refused flush or a row of unknown kind. A store has to be destroyed before the same
// file is opened as a store again, which is why the tests use inner blocks and `reset()` between
// their steps.
class SqliteKeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart, the counter keeps tests
    // within one process apart: the second test of process 812 works in "tf-sqlite-812-2".
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("tf-sqlite-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(dir);
    file = (dir / "prefs.db").string();
  }
  // Runs after the test body, whose local stores are gone by then, and takes the WAL and shared
  // memory files along with the database.
  void TearDown() override { fs::remove_all(dir); }

  // Returns a value, so it can't use the ASSERT macros, which return void. A failed open is
  // recorded as a test failure and the caller gets a null pointer.
  std::unique_ptr<SqliteKeyValueStore> OpenOrFail() {
    auto result = SqliteKeyValueStore::Open(file);
    EXPECT_TRUE(result) << result.error;
    return std::move(result.store);
  }

  fs::path dir;
  std::string file;
};

// Runs `body` in a child process that ends the way `crash` says, without unwinding or flushing.
enum class Crash { Exit, Kill };

// The child can't report through gtest, whose results would stay in its own memory, so it speaks
// through its exit code: 10 when the store did not open, 11 when a flush left changes pending. The
// parent turns either into a failure, in Kill mode too, because a child that exits early was not
// ended by a signal.
void RunChild(const std::string& file, Crash crash) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto result = SqliteKeyValueStore::Open(file);
    if (!result) ::_exit(10);
    SqliteKeyValueStore& s = *result.store;
    s.SetString("name", "flushed");
    s.SetInt("big", 5'000'000'000LL);
    s.SetString("doomed", "x");
    // Puts the first three rows in the file, so that the second flush has to delete and replace
    // stored rows instead of just settling changes in memory.
    s.Flush();
    s.DeleteKey("doomed");
    s.SetInt("name", 1);  // overwrite with the other kind
    s.Flush();
    if (s.pendingCount() != 0) ::_exit(11);
    // Never flushed: must be lost.
    s.SetString("name", "unflushed");
    // Together with the lines around it this leaves one unflushed change of each sort: an
    // overwrite, a new key and a delete. The parent must find none of them.
    s.SetInt("late", 7);
    s.DeleteKey("big");
    // SIGKILL can't be caught, so no destructor or exit handler runs. `_exit` skips them as well
    // but ends the process normally, with a status the parent can read.
    if (crash == Crash::Kill) ::raise(SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  // The child must be gone before the caller opens the file, since a store still held by another
  // process is refused.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  if (crash == Crash::Kill) {
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
  } else {
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace

TEST_F(SqliteKeyValueStoreTest, CrashedProcessLeavesExactlyWhatItFlushed) {
  for (Crash crash : {Crash::Exit, Crash::Kill}) {
    SCOPED_TRACE(crash == Crash::Kill ? "SIGKILL" : "_exit");
    // Both rounds use the same path, so the second would otherwise start from the first one's
    // rows. The WAL and shared memory files belong to the deleted database and go with it; in the
    // first round there is nothing to remove, which `fs::remove` accepts.
    fs::remove(file);
    fs::remove(file + "-wal");
    fs::remove(file + "-shm");
    RunChild(file, crash);
    auto store = OpenOrFail();
    ASSERT_TRUE(store);
    // "big" is still there because its delete was never flushed, and "name" is the integer of the
    // second flush, neither the earlier text nor the later one.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"big", "name"}));
    EXPECT_EQ(store->FindInt("name"), 1);
    EXPECT_FALSE(store->FindString("name"));
    EXPECT_EQ(store->FindInt("big"), 5'000'000'000LL);
    EXPECT_FALSE(store->HasKey("doomed"));
    EXPECT_FALSE(store->HasKey("late"));
  }
}

TEST_F(SqliteKeyValueStoreTest, ValuesSurviveReopenUnchanged) {
  // The text with the nul inside needs its length given (8 + 1 + 3 = 12), or the string would end
  // at "embedded".
  const std::vector<std::string> texts = {
      "",
      "it's \"quoted\"; DROP TABLE entries; --",
      "Grüße, 日本語, emoji \xF0\x9F\x8D\xBD",
      std::string("embedded\0nul", 12),
      "{\"_currentLevel\":3}",
  };
  // Values around and beyond 32 bits: 1 << 31 is 2147483648, one more than a signed 32-bit integer
  // holds, so a narrowing anywhere on the way would show.
  const std::vector<std::int64_t> ints = {0,
                                          -1,
                                          (1LL << 31),
                                          (1LL << 31) + 1,
                                          -(1LL << 40),
                                          std::numeric_limits<std::int64_t>::max(),
                                          std::numeric_limits<std::int64_t>::min()};
  {
    auto store = OpenOrFail();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      store->SetString("s" + std::to_string(i), texts[i]);
      // This makes the empty string and the text with a nul inside keys as well.
      store->SetString(texts[i], "as key");  // keys are bound too
    }
    for (std::size_t i = 0; i < ints.size(); ++i) store->SetInt("i" + std::to_string(i), ints[i]);
    store->Flush();
  }
  auto store = OpenOrFail();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(store->FindString("s" + std::to_string(i)), texts[i]) << i;
    EXPECT_EQ(store->FindString(texts[i]), "as key") << i;
  }
  for (std::size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(store->FindInt("i" + std::to_string(i)), ints[i]) << i;
}

TEST_F(SqliteKeyValueStoreTest, ReadsSeePendingWritesAndOnlyFlushedOnesPersist) {
  {
    auto store = OpenOrFail();
    store->SetString("kept", "a");
    store->SetInt("kind", 5);
    store->SetString("gone", "b");
    store->Flush();

    store->SetString("kind", "now text");
    store->DeleteKey("gone");
    store->SetInt("new", 2);
    store->DeleteKey("never-existed");
    EXPECT_EQ(store->FindString("kind"), "now text");
    EXPECT_FALSE(store->FindInt("kind"));
    // The pending value is text now, so the integer read falls back to the default it was given.
    EXPECT_EQ(store->GetInt("kind", -3), -3);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"kept", "kind", "new"}));
    // The three are "kind", "gone" and "new". Deleting a key that never existed adds nothing to
    // write.
    EXPECT_EQ(store->pendingCount(), 3u);
  }  // destroyed without flushing
  {
    auto store = OpenOrFail();
    // Destroying a store does not flush it: "gone" is back, "kind" is the integer again and "new"
    // never arrived.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"gone", "kept", "kind"}));
    EXPECT_EQ(store->FindInt("kind"), 5);
    // Set then deleted before any flush: nothing reaches the file.
    store->SetString("brief", "x");
    store->DeleteKey("brief");
    store->DeleteKey("gone");
    store->Flush();
  }
  auto store = OpenOrFail();
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"kept", "kind"}));
}

TEST_F(SqliteKeyValueStoreTest, OpeningCreatesAMissingFileInWalMode) {
  ASSERT_FALSE(fs::exists(file));
  auto store = OpenOrFail();
  ASSERT_TRUE(store);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(store->Keys().empty());
  // Closes the store first, so the answer comes from the file itself: WAL mode is recorded in the
  // database and a fresh connection picks it up.
  store.reset();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(SqliteKeyValueStoreTest, OpenFailureNamesThePathAndTheCause) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // open below reads it.
  std::ofstream(dir / "garbage.db")
      << "this is plain text, long enough to fill a database header page......";
  fs::create_directories(dir / "folder.db");
  struct Case {
    std::string path;
    std::string cause;
  };
  // Wrong content, a missing parent folder and a folder in the file's place. The last two share
  // SQLite's message, so the path in the error is what tells them apart.
  const std::vector<Case> cases = {
      {(dir / "garbage.db").string(), "not a database"},
      {(dir / "no-such-folder" / "prefs.db").string(), "unable to open"},
      {(dir / "folder.db").string(), "unable to open"},
  };
  for (const Case& c : cases) {
    auto result = SqliteKeyValueStore::Open(c.path);
    EXPECT_FALSE(result) << c.path;
    EXPECT_FALSE(result.store);
    EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.cause), std::string::npos) << result.error;
  }
  // The garbage file was not overwritten.
  std::ifstream in(dir / "garbage.db");
  std::string first;
  in >> first;
  EXPECT_EQ(first, "this");
}

TEST_F(SqliteKeyValueStoreTest, FailedFlushIsReportedAndRetriedLater) {
  auto store = OpenOrFail();
  // With no waiting time a locked file makes the flush fail at once.
  store->SetBusyTimeout(0);
  store->SetInt("level", 4);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes SQLite's write lock right away; a plain BEGIN would take it only at the first
  // write and leave the flush below free to succeed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store->TryFlush());
  EXPECT_NE(store->lastError().find(file), std::string::npos);
  EXPECT_EQ(store->pendingCount(), 1u);
  {
    // The error is expected, so it is kept off stderr and caught by the sink instead.
    Log::SetStderrEnabled(false);
    RecordingLogSink log;
    store->Flush();
    Log::SetStderrEnabled(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "flush failed"));
  }
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // The change that failed twice is still pending and is written now without being set again.
  EXPECT_TRUE(store->TryFlush());
  EXPECT_EQ(store->pendingCount(), 0u);
  store.reset();
  EXPECT_EQ(OpenOrFail()->FindInt("level"), 4);
}

namespace {

// Writes rows straight into the table, as another build (or damage) would leave them.
void InsertRows(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The row under `key` as "kind|typeof(text)|text|typeof(int)|int", or "" when there is none.
std::string RawRow(const std::string& file, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  // `quote` turns a NULL into the word NULL and a blob into a literal such as X'00FF'. Joining a
  // bare NULL with || would make the whole result NULL.
  sqlite3_prepare_v2(db,
                     "SELECT kind || '|' || typeof(text_value) || '|' || quote(text_value) || '|' "
                     "|| typeof(int_value) || '|' || quote(int_value) FROM entries WHERE key = ?",
                     -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::string row;
  if (sqlite3_step(stmt) == SQLITE_ROW)
    row = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  // The column text belongs to the statement, so `row` has to hold its copy before this.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return row;
}

}  // namespace

// A row this build cannot read must not vanish: dropping it from memory let the next write of its
// key replace it with nothing to show that it ever existed.
TEST_F(SqliteKeyValueStoreTest, RowOfUnknownKindIsKeptAsFoundWithAWarning) {
  // Opening once creates the table that the raw inserts need.
  OpenOrFail().reset();
  InsertRows(file,
             "INSERT INTO entries VALUES ('odd', 'blob', x'00ff', 3);"
             "INSERT INTO entries VALUES ('fine', 'int', NULL, 9);");

  Log::SetStderrEnabled(false);
  // The warning comes while the store is being opened, so the sink has to exist before that.
  RecordingLogSink log;
  auto store = OpenOrFail();
  Log::SetStderrEnabled(true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "odd"));
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"fine", "odd"}));
  EXPECT_TRUE(store->HasKey("odd"));
  EXPECT_FALSE(store->FindString("odd"));
  EXPECT_FALSE(store->FindInt("odd"));

  // A change to another key makes the flush really write, and the unknown row must come through it
  // untouched.
  store->SetInt("fine", 10);
  ASSERT_TRUE(store->TryFlush()) << store->lastError();
  store.reset();
  EXPECT_EQ(RawRow(file, "odd"), "blob|blob|X'00FF'|integer|3");
}

TEST_F(SqliteKeyValueStoreTest, RenameMovesAnyRowWhole) {
  OpenOrFail().reset();
  InsertRows(file,
             "INSERT INTO entries VALUES ('odd', 'future', 'text', NULL);"
             "INSERT INTO entries VALUES ('word', 'string', 'hello', NULL);");
  Log::SetStderrEnabled(false);
  auto store = OpenOrFail();
  Log::SetStderrEnabled(true);

  // The order matters: "odd" has to be moved away before "word" can take its name.
  EXPECT_TRUE(store->RenameKey("odd", "odd.aside"));
  EXPECT_TRUE(store->RenameKey("word", "odd"));
  EXPECT_FALSE(store->RenameKey("absent", "word"));
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"odd", "odd.aside"}));
  EXPECT_EQ(store->FindString("odd"), "hello");
  // Nothing reaches the file before the flush.
  EXPECT_EQ(RawRow(file, "odd"), "future|text|'text'|null|NULL");
  ASSERT_TRUE(store->TryFlush()) << store->lastError();
  store.reset();

  // The unknown kind 'future' moved with its columns unchanged, although the store can't read it.
  EXPECT_EQ(RawRow(file, "odd.aside"), "future|text|'text'|null|NULL");
  EXPECT_EQ(RawRow(file, "odd"), "string|text|'hello'|null|NULL");
  EXPECT_EQ(RawRow(file, "word"), "");
}

#endif  // !__EMSCRIPTEN__
