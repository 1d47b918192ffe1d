#pragma once
// The browser's key-value store: the page's localStorage, every key under one prefix.
//
// Opening reads every entry under the prefix into memory; writes change the memory copy and stay
// pending until Flush(), which hands all of them to the browser in one call that either applies
// every change or, when the browser refuses one (storage full), puts back what it had already
// changed. A refused flush keeps the changes pending for the next one and is reported by
// TryFlush(); it never reads as success.
//
// Storage the page may not use at all (blocked cookies, some private modes, no window storage)
// is not fatal: the store keeps working in memory for this visit, logs one warning, and every
// flush reports false. Nothing the browser held is ever overwritten by a failed open.
//
// Each value is stored as text with its kind in front ("s" + text, "i" + decimal), so an integer
// reads back as an integer. An entry under the prefix that is not in that form (written by hand
// or by something else) is left alone: not loaded, not changed, logged once.

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class LocalStorageKeyValueStore : public KeyValueStore {
 public:
  static constexpr const char* kDefaultPrefix = "trayfall:";

  explicit LocalStorageKeyValueStore(std::string prefix = kDefaultPrefix);

  std::optional<std::string> FindString(const std::string& key) const override;
  std::optional<std::int64_t> FindInt(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, std::int64_t value) override;
  void DeleteKey(const std::string& key) override;
  bool HasKey(const std::string& key) const override;
  std::vector<std::string> Keys() const override;
  // TryFlush(), logging the first failure of a run of failures.
  void Flush() override;

  // Writes every pending change at once. False (changes kept pending, reason in lastError())
  // when the browser refused them or its storage cannot be used.
  bool TryFlush();
  // False when the page may not use its storage at all (see above).
  bool available() const { return available_; }
  const std::string& lastError() const { return lastError_; }
  std::size_t pendingCount() const { return pending_.size(); }

  // Asks the browser to keep this origin's storage when space runs low, unless it already does.
  // The answer comes later and only decides what the browser may evict; nothing waits for it.
  static void RequestPersistence();

 private:
  using Value = std::variant<std::string, std::int64_t>;
  void Load();

  std::string prefix_;
  bool available_ = false;
  bool failing_ = false;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> pending_;  // nullopt: delete
  std::string lastError_;
};

}  // namespace engine
