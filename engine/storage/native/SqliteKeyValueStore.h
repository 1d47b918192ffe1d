#pragma once
// The desktop key-value store: one SQLite file, one table, WAL journal.
//
// Everything is read into memory when the file is opened; writes change the memory copy and are
// remembered as pending until Flush(), which writes all of them in one transaction. A crash of the
// process keeps exactly what the last successful Flush() wrote. Destroying the store does not
// flush: like a crash, it drops pending writes (call Flush() first to keep them).
//
// A row of a kind this build does not know (written by a newer build, or damaged) is kept as it
// was found: its key reads as present but holds neither a string nor an integer, Keys() lists it,
// RenameKey() moves it unchanged, and only a write of that key replaces it.
//
// Opening reports failure through OpenResult rather than throwing: a file that cannot be opened or
// that is not a database gives an error naming the path and SQLite's message. A failed Flush()
// (disk full, file locked by another process) rolls back, keeps the pending writes for the next
// Flush(), logs an error and is reported by TryFlush(); it never reads as success.

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_value;

namespace engine {

class SqliteKeyValueStore;

struct SqliteOpenResult {
  std::unique_ptr<SqliteKeyValueStore> store;  // empty exactly when `error` is set
  std::string error;                           // "<path>: <what failed>: <SQLite's message>"

  explicit operator bool() const { return store != nullptr; }
};

class SqliteKeyValueStore : public KeyValueStore {
 public:
  // Opens `path`, creating the file (not its folder) when it is missing, and loads every entry.
  static SqliteOpenResult Open(const std::string& path);

  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  std::optional<std::string> FindString(const std::string& key) const override;
  std::optional<std::int64_t> FindInt(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, std::int64_t value) override;
  void DeleteKey(const std::string& key) override;
  bool HasKey(const std::string& key) const override;
  std::vector<std::string> Keys() const override;
  // TryFlush(), logging the error when it fails.
  void Flush() override;
  bool RenameKey(const std::string& from, const std::string& to) override;

  // Writes the pending changes in one transaction. On failure returns false, keeps them pending
  // and leaves the reason in lastError().
  bool TryFlush();
  const std::string& lastError() const { return lastError_; }
  const std::string& path() const { return path_; }
  // How long a flush waits for another connection's lock before failing (default 2000 ms).
  void SetBusyTimeout(int milliseconds);
  // Number of keys changed since the last successful flush.
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  // The columns of a row of unknown kind, exactly as read (types included).
  struct ForeignRow {
    std::shared_ptr<sqlite3_value> kind, text, number;
  };
  using Value = std::variant<std::string, std::int64_t, ForeignRow>;

  SqliteKeyValueStore(sqlite3* db, std::string path);
  std::string Prepare();  // schema and load; "" on success, else the error
  std::string Fail(const std::string& what) const;
  bool WriteChange(const std::string& key, const std::optional<Value>& value);

  sqlite3* db_;
  std::string path_;
  std::map<std::string, Value> values_;
  // Key → value to write, or nullopt to delete.
  std::map<std::string, std::optional<Value>> pending_;
  std::string lastError_;
};

}  // namespace engine
