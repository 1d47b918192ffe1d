#pragma once
// The key-value store of a backend that persists: every entry in memory, writes pending until
// Flush(), which hands all of them to the backend at once. The desktop's SQLite file and the
// browser's localStorage are its two backends (platform/storage).
//
// Opening is the backend's: it reads what persistent storage holds and hands each entry to
// AddLoaded(). From then on reads answer from the memory copy, and writes change it and are
// remembered as pending. Flush() asks the backend to write every pending change or none of them;
// a refused flush keeps them pending for the next one and is reported by TryFlush(), never read
// as success. Destroying the store does not flush: like a crash, it drops pending writes.
//
// An entry a backend found but cannot offer as a string or an integer (written by a newer build,
// or damaged) is held as the backend's KeptEntry: its key reads as present but holds neither
// kind, Keys() lists it, RenameKey() moves it unchanged, and only a write of that key replaces it.

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class BufferedKeyValueStore : public KeyValueStore {
 public:
  // An entry held exactly as the backend found it; each backend derives its own.
  struct KeptEntry {
    virtual ~KeptEntry() = default;
  };
  using Value = std::variant<std::string, std::int64_t, std::shared_ptr<const KeptEntry>>;
  // Key → value to write, or nullopt to delete.
  using Changes = std::map<std::string, std::optional<Value>>;

  BufferedKeyValueStore(const BufferedKeyValueStore&) = delete;
  BufferedKeyValueStore& operator=(const BufferedKeyValueStore&) = delete;

  std::optional<std::string> FindString(const std::string& key) const override;
  std::optional<std::int64_t> FindInt(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, std::int64_t value) override;
  // Pends a delete only of a key the memory copy holds: the copy mirrors persistent storage plus
  // the pending writes, so a key it lacks is absent there or already pending deletion.
  void DeleteKey(const std::string& key) override;
  bool HasKey(const std::string& key) const override;
  std::vector<std::string> Keys() const override;
  bool RenameKey(const std::string& from, const std::string& to) override;
  // TryFlush(), logging the error when it fails.
  void Flush() override;
  // Asks the backend, not the memory copy.
  std::optional<std::string> FindFlushedString(const std::string& key) override;

  // Writes every pending change at once. On failure returns false, keeps them pending and leaves
  // the reason in lastError().
  bool TryFlush();
  const std::string& lastError() const { return lastError_; }
  // Number of keys changed since the last successful flush.
  std::size_t pendingCount() const { return pending_.size(); }

 protected:
  BufferedKeyValueStore() = default;

  // Writes every change or none. False, with the reason in `error`, when persistent storage
  // refused them; then it holds what it held before.
  virtual bool WriteChanges(const Changes& changes, std::string& error) = 0;
  // What persistent storage holds under `key` now (another instance may have written it since
  // this one loaded); nullopt when it holds nothing there or cannot be read.
  virtual std::optional<Value> ReadFlushed(const std::string& key) = 0;
  // False when nothing may be written at all; TryFlush() then fails without calling the backend
  // and keeps lastError() as the backend set it.
  virtual bool Writable() const { return true; }

  // An entry read from persistent storage, into the memory copy and not pending.
  void AddLoaded(const std::string& key, Value value) { values_[key] = std::move(value); }
  void SetLastError(std::string error) { lastError_ = std::move(error); }

 private:
  std::map<std::string, Value> values_;
  Changes pending_;
  std::string lastError_;
};

}  // namespace engine
