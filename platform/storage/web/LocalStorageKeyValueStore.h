#pragma once
// The browser's key-value store: the page's localStorage, every key under one prefix, buffered in
// memory (engine/storage/BufferedKeyValueStore.h). A flush hands every pending change to the
// browser in one call that either applies all of them or, when the browser refuses one (storage
// full), puts back what it had already changed.
//
// Storage the page may not use at all (blocked cookies, some private modes, no window storage)
// is not fatal: the store keeps working in memory for this visit, logs one warning, and every
// flush reports false. Nothing the browser held is ever overwritten by a failed open.
//
// Each value is stored as text with its kind in front ("s" + text, "i" + decimal), so an integer
// reads back as an integer. Entries are read one by one, so no entry can cost the others:
// - one that is not in that form (written by hand or by something else) is left alone: not
//   loaded, not changed, logged once;
// - one whose key or text the game cannot hold at all (not well-formed UTF-16, such as a lone
//   surrogate) is set aside: moved out of the prefix to "unreadable:" + its full key (".2", ".3"
//   ... when that is taken), so it is kept but never read again, and logged with where it went.
//   When the browser refuses the move it stays where it is, unread.
//
// While the page has handed the game to another tab (page/tabs.js sets
// Module.tfStorageHeldElsewhere) every flush is refused, so this tab can no longer write over what
// the other one saves.

#include <string>

#include "engine/storage/BufferedKeyValueStore.h"

namespace platform::storage {

class LocalStorageKeyValueStore : public engine::BufferedKeyValueStore {
 public:
  static constexpr const char* kDefaultPrefix = "trayfall:";
  // Where entries the store cannot read are moved: this before the full key.
  static constexpr const char* kSetAsidePrefix = "unreadable:";

  explicit LocalStorageKeyValueStore(std::string prefix = kDefaultPrefix);

  // TryFlush(), logging the first failure of a run of failures.
  void Flush() override;

  // False when the page may not use its storage at all (see above).
  bool available() const { return available_; }

  // Asks the browser to keep this origin's storage when space runs low, unless it already does.
  // The answer comes later and only decides what the browser may evict; nothing waits for it.
  static void RequestPersistence();

 protected:
  bool WriteChanges(const Changes& changes, std::string& error) override;
  std::optional<Value> ReadFlushed(const std::string& key) override;
  bool Writable() const override { return available_; }

 private:
  void Load();

  std::string prefix_;
  bool available_ = false;
  bool failing_ = false;
};

}  // namespace platform::storage
