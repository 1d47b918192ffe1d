#include "engine/storage/native/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kKindString = "string";
constexpr const char* kKindInt = "int";

// Frees a prepared statement on every way out.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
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
  std::string error = store->Prepare();
  if (!error.empty()) return {nullptr, error};
  return {std::move(store), ""};
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() { sqlite3_close(db_); }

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
    std::string kind = ColumnText(select.stmt, 1);
    if (kind == kKindString) {
      values_[key] = ColumnText(select.stmt, 2);
    } else if (kind == kKindInt) {
      values_[key] = static_cast<std::int64_t>(sqlite3_column_int64(select.stmt, 3));
    } else {
      // Kept as found: a newer build may know the kind, and its owner decides what to do with it.
      values_[key] = ForeignRow{ColumnValue(select.stmt, 1), ColumnValue(select.stmt, 2),
                                ColumnValue(select.stmt, 3)};
      Log::Warning("Storage: " + path_ + ": key \"" + key + "\" has unknown kind \"" + kind +
                   "\"; kept as it is");
    }
  }
  if (rc != SQLITE_DONE) return Fail("cannot read entries");
  return {};
}

std::optional<std::string> SqliteKeyValueStore::FindString(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

std::optional<std::int64_t> SqliteKeyValueStore::FindInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return std::nullopt;
}

void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void SqliteKeyValueStore::SetInt(const std::string& key, std::int64_t value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
  // The memory copy mirrors the file plus pending writes, so a key it lacks is absent or already
  // pending deletion.
  if (values_.erase(key) == 0) return;
  pending_[key] = std::nullopt;
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

std::vector<std::string> SqliteKeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (auto& [k, v] : values_) keys.push_back(k);
  return keys;
}

void SqliteKeyValueStore::Flush() {
  if (!TryFlush())
    Log::Error("Storage: flush failed, changes kept for the next flush: " + lastError_);
}

bool SqliteKeyValueStore::RenameKey(const std::string& from, const std::string& to) {
  auto it = values_.find(from);
  if (it == values_.end()) return false;
  if (from == to) return true;
  Value value = it->second;
  DeleteKey(from);
  values_[to] = value;
  pending_[to] = std::move(value);
  return true;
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
    if (auto* row = std::get_if<ForeignRow>(&*value)) {
      BindValue(statement.stmt, 2, row->kind.get());
      BindValue(statement.stmt, 3, row->text.get());
      BindValue(statement.stmt, 4, row->number.get());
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

bool SqliteKeyValueStore::TryFlush() {
  if (pending_.empty()) return true;
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    lastError_ = Fail("cannot begin flush");
    return false;
  }
  for (auto& [key, value] : pending_) {
    if (!WriteChange(key, value)) {
      lastError_ = Fail("cannot write \"" + key + "\"");
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    lastError_ = Fail("cannot commit flush");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  pending_.clear();
  lastError_.clear();
  return true;
}

}  // namespace engine
