#pragma once
// The desktop key-value store: one SQLite file, one table, WAL journal, buffered in memory
// (engine/storage/BufferedKeyValueStore.h): a flush writes its pending changes in one
// transaction, and a crash of the process keeps exactly what the last successful Flush() wrote.
//
// One program at a time: the store holds an exclusive lock on its file (flock) from Open() until
// it is destroyed, so a second program on the same file, which would read the file once and then
// write its own older progress over the first one's, is refused at Open(). The lock goes with the
// process, however it ends.
//
// A row of a kind this build does not know (written by a newer build, or damaged) is kept as it
// was found, with every column and its type, and written back unchanged when it is moved.
//
// Opening reports failure through OpenResult rather than throwing: a file that cannot be opened,
// that is not a database, or that another program has open gives an error naming the path. A
// failed Flush() (disk full, file locked by another connection) rolls back, keeps the pending
// writes for the next Flush(), logs an error and is reported by TryFlush().

#include <memory>
#include <string>

#include "engine/storage/BufferedKeyValueStore.h"

struct sqlite3;

namespace platform::storage {

class SqliteKeyValueStore;

struct SqliteOpenResult {
  std::unique_ptr<SqliteKeyValueStore> store;  // empty exactly when `error` is set
  std::string error;                           // "<path>: <what failed>[: <SQLite's message>]"
  // The file was refused only because another program holds it.
  bool inUse = false;

  explicit operator bool() const { return store != nullptr; }
};

class SqliteKeyValueStore : public engine::BufferedKeyValueStore {
 public:
  // Opens `path`, creating the file (not its folder) when it is missing, takes its lock, and
  // loads every entry.
  static SqliteOpenResult Open(const std::string& path);

  ~SqliteKeyValueStore() override;

  const std::string& path() const { return path_; }
  // How long a flush waits for another connection's lock before failing (default 2000 ms).
  void SetBusyTimeout(int milliseconds);

 protected:
  bool WriteChanges(const Changes& changes, std::string& error) override;
  std::optional<Value> ReadFlushed(const std::string& key) override;

 private:
  SqliteKeyValueStore(sqlite3* db, std::string path);
  std::string Lock(bool& inUse);  // "" when locked (or locks are not supported), else the error
  std::string Prepare();          // schema and load; "" on success, else the error
  std::string Fail(const std::string& what) const;
  bool WriteChange(const std::string& key, const std::optional<Value>& value);

  sqlite3* db_;
  std::string path_;
  int lockFile_ = -1;
};

}  // namespace platform::storage
