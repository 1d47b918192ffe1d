#pragma once
// The persistent key-value store: strings and integers under string keys, written to persistent
// storage only by Flush(). A backend keeps unflushed writes in memory; what was flushed survives a
// crash of the process. Reads always see the latest write, flushed or not.
//
// A key holds one kind of value at a time: setting an integer under a key that held a string
// replaces it. Reading a key of the other kind answers the default.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual std::optional<std::string> FindString(const std::string& key) const = 0;
  virtual std::optional<std::int64_t> FindInt(const std::string& key) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetInt(const std::string& key, std::int64_t value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  // Every key, sorted.
  virtual std::vector<std::string> Keys() const = 0;
  // Writes every change since the last flush to persistent storage, atomically.
  virtual void Flush() = 0;
  // Moves the entry under `from`, whatever it holds (also an entry of a kind this build cannot
  // read, which a backend keeps as it found it), to `to`, replacing what `to` held. Pending until
  // the next flush like any write, so a flush stores both halves of the move or neither. Returns
  // false, changing nothing, when `from` is absent. The default serves backends that hold only
  // strings and integers.
  virtual bool RenameKey(const std::string& from, const std::string& to);
  // The string persistent storage holds under `key` now, which another instance on the same
  // storage may have flushed since this one loaded; pending writes of this store are not seen.
  // Nothing when it holds no string there. For a write that must not undo another instance's
  // (read, merge, write). The default serves stores whose memory is their storage.
  virtual std::optional<std::string> FindFlushedString(const std::string& key) {
    return FindString(key);
  }

  std::string GetString(const std::string& key, const std::string& fallback = "") const {
    return FindString(key).value_or(fallback);
  }
  std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const {
    return FindInt(key).value_or(fallback);
  }
};

// The store the game uses. Platforms install theirs at start-up; until then (and in tests that
// install nothing) it is a process-wide memory store.
class Storage {
 public:
  static KeyValueStore& Prefs();
  // Installs `store` (not owned; nullptr restores the built-in memory store).
  static void Install(KeyValueStore* store);
};

}  // namespace engine
