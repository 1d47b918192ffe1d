#include "platform/storage/native/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace platform::storage {
namespace {

using engine::Log;

constexpr const char* kKindString = "string";
constexpr const char* kKindInt = "int";

// Frees a prepared statement on every way out.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// The columns of a row of unknown kind, exactly as read (types included).
struct ForeignRow : engine::BufferedKeyValueStore::KeptEntry {
  std::shared_ptr<sqlite3_value> kind, text, number;
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  // SQLITE_STATIC: every statement is stepped before the string can change.
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (!text) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

std::shared_ptr<sqlite3_value> ColumnValue(sqlite3_stmt* stmt, int column) {
  return std::shared_ptr<sqlite3_value>(sqlite3_value_dup(sqlite3_column_value(stmt, column)),
                                        sqlite3_value_free);
}

// A copy can be missing only when SQLite ran out of memory making it.
void BindValue(sqlite3_stmt* stmt, int index, const sqlite3_value* value) {
  if (value) {
    sqlite3_bind_value(stmt, index, value);
  } else {
    sqlite3_bind_null(stmt, index);
  }
}

// The value of a row whose kind, text and integer columns start at `first`; `known` tells
// whether the kind is one of this build's.
engine::BufferedKeyValueStore::Value RowValue(sqlite3_stmt* stmt, int first, bool& known) {
  std::string kind = ColumnText(stmt, first);
  known = true;
  if (kind == kKindString) return ColumnText(stmt, first + 1);
  if (kind == kKindInt) return static_cast<std::int64_t>(sqlite3_column_int64(stmt, first + 2));
  known = false;
  auto row = std::make_shared<ForeignRow>();
  row->kind = ColumnValue(stmt, first);
  row->text = ColumnValue(stmt, first + 1);
  row->number = ColumnValue(stmt, first + 2);
  return std::shared_ptr<const engine::BufferedKeyValueStore::KeptEntry>(std::move(row));
}

}  // namespace

SqliteOpenResult SqliteKeyValueStore::Open(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return {nullptr, path + ": cannot open: " + message};
  }
  std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, path));
  bool inUse = false;
  std::string error = store->Lock(inUse);
  if (error.empty()) error = store->Prepare();
  if (!error.empty()) return {nullptr, error, inUse};
  return {std::move(store), ""};
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)) {}

// The lock is released after the database is closed, so the next program never opens the file
// while this one still has it.
SqliteKeyValueStore::~SqliteKeyValueStore() {
  sqlite3_close(db_);
  if (lockFile_ >= 0) ::close(lockFile_);
}

// flock, not SQLite's own POSIX locks: those last only for a transaction, and closing any other
// descriptor of the file would drop them. A descriptor of its own holds this lock until the store
// is gone (or the process, however it ends). A file system without flock gives a warning, not a
// refusal: the store worked there before it locked.
std::string SqliteKeyValueStore::Lock(bool& inUse) {
  lockFile_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (lockFile_ < 0) {
    Log::Warning("Storage: " + path_ + ": cannot open it to lock it (" + std::strerror(errno) +
                 "); another program could use it at the same time");
    return {};
  }
  if (::flock(lockFile_, LOCK_EX | LOCK_NB) == 0) return {};
  const int error = errno;
  ::close(lockFile_);
  lockFile_ = -1;
  if (error == EWOULDBLOCK) {
    inUse = true;
    return path_ +
           ": in use by another program (another Trayfall window or simulator has this store "
           "open); only one may use it at a time";
  }
  Log::Warning("Storage: " + path_ + ": cannot lock it (" + std::strerror(error) +
               "); another program could use it at the same time");
  return {};
}

void SqliteKeyValueStore::SetBusyTimeout(int milliseconds) {
  sqlite3_busy_timeout(db_, milliseconds);
}

std::string SqliteKeyValueStore::Fail(const std::string& what) const {
  return path_ + ": " + what + ": " + sqlite3_errmsg(db_);
}

std::string SqliteKeyValueStore::Prepare() {
  sqlite3_busy_timeout(db_, 2000);
  // SQLite reads the header lazily, so the first statement is where "not a database" shows up.
  // WAL: a flush appends its pages to the log and commits with one small write, so a process
  // killed at any point leaves either the whole flush or none of it, and the next open rolls the
  // log forward or drops a torn tail (the kill test holds this over hundreds of SIGKILLs).
  // synchronous=FULL: every commit is also synced to the disk before Flush() returns, so what a
  // flush acknowledged survives a power cut or an OS crash too, not just the process dying.
  // NORMAL would be enough for a killed process, but a flush is rare and small (a save after a
  // level), so the extra sync costs nothing a player notices.
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS entries ("
      "  key TEXT PRIMARY KEY NOT NULL,"
      "  kind TEXT NOT NULL,"
      "  text_value TEXT,"
      "  int_value INTEGER);";
  if (sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
    return Fail("cannot prepare");

  Statement select;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, text_value, int_value FROM entries", -1,
                         &select.stmt, nullptr) != SQLITE_OK) {
    return Fail("cannot read entries");
  }
  int rc;
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    std::string key = ColumnText(select.stmt, 0);
    bool known = true;
    AddLoaded(key, RowValue(select.stmt, 1, known));
    if (!known) {
      // Kept as found: a newer build may know the kind, and its owner decides what to do with it.
      Log::Warning("Storage: " + path_ + ": key \"" + key + "\" has unknown kind \"" +
                   ColumnText(select.stmt, 1) + "\"; kept as it is");
    }
  }
  if (rc != SQLITE_DONE) return Fail("cannot read entries");
  return {};
}

std::optional<SqliteKeyValueStore::Value> SqliteKeyValueStore::ReadFlushed(const std::string& key) {
  Statement select;
  if (sqlite3_prepare_v2(db_, "SELECT kind, text_value, int_value FROM entries WHERE key = ?", -1,
                         &select.stmt, nullptr) != SQLITE_OK)
    return std::nullopt;
  BindText(select.stmt, 1, key);
  if (sqlite3_step(select.stmt) != SQLITE_ROW) return std::nullopt;
  bool known = true;
  return RowValue(select.stmt, 0, known);
}

bool SqliteKeyValueStore::WriteChange(const std::string& key, const std::optional<Value>& value) {
  Statement statement;
  const char* sql =
      value
          ? "INSERT OR REPLACE INTO entries (key, kind, text_value, int_value) VALUES (?, ?, ?, ?)"
          : "DELETE FROM entries WHERE key = ?";
  if (sqlite3_prepare_v2(db_, sql, -1, &statement.stmt, nullptr) != SQLITE_OK) return false;
  BindText(statement.stmt, 1, key);
  if (value) {
    if (auto* kept = std::get_if<std::shared_ptr<const KeptEntry>>(&*value)) {
      // Only this backend's rows are ever kept in this store.
      const auto& row = static_cast<const ForeignRow&>(**kept);
      BindValue(statement.stmt, 2, row.kind.get());
      BindValue(statement.stmt, 3, row.text.get());
      BindValue(statement.stmt, 4, row.number.get());
    } else if (auto* s = std::get_if<std::string>(&*value)) {
      sqlite3_bind_text(statement.stmt, 2, kKindString, -1, SQLITE_STATIC);
      BindText(statement.stmt, 3, *s);
      sqlite3_bind_null(statement.stmt, 4);
    } else {
      sqlite3_bind_text(statement.stmt, 2, kKindInt, -1, SQLITE_STATIC);
      sqlite3_bind_null(statement.stmt, 3);
      sqlite3_bind_int64(statement.stmt, 4, std::get<std::int64_t>(*value));
    }
  }
  return sqlite3_step(statement.stmt) == SQLITE_DONE;
}

bool SqliteKeyValueStore::WriteChanges(const Changes& changes, std::string& error) {
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = Fail("cannot begin flush");
    return false;
  }
  for (auto& [key, value] : changes) {
    if (!WriteChange(key, value)) {
      error = Fail("cannot write \"" + key + "\"");
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = Fail("cannot commit flush");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

}  // namespace platform::storage
