/*
 * Keeps each entry in one map slot as either a string or an integer, builds the default rename
 * from a backend's own virtual calls, and hands callers the installed store or a built-in one.
 */
#include "engine/storage/MemoryKeyValueStore.h"

namespace engine {

std::optional<std::string> MemoryKeyValueStore::FindString(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Null when the slot holds an integer, so a wrong-kind read looks like a missing key.
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

std::optional<std::int64_t> MemoryKeyValueStore::FindInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return std::nullopt;
}

void MemoryKeyValueStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
}
void MemoryKeyValueStore::SetInt(const std::string& key, std::int64_t value) {
  values_[key] = value;
}
bool KeyValueStore::RenameKey(const std::string& from, const std::string& to) {
  // Without this return, the DeleteKey below would erase the entry just written.
  if (from == to) return HasKey(from);
  if (auto text = FindString(from)) {
    SetString(to, *text);
  } else if (auto number = FindInt(from)) {
    SetInt(to, *number);
  } else {
    return false;
  }
  DeleteKey(from);
  return true;
}

void MemoryKeyValueStore::DeleteKey(const std::string& key) { values_.erase(key); }
bool MemoryKeyValueStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

std::vector<std::string> MemoryKeyValueStore::Keys() const {
  std::vector<std::string> keys;
  // The map iterates in key order, so the result is sorted.
  for (auto& [k, v] : values_) keys.push_back(k);
  return keys;
}

namespace {
KeyValueStore* gInstalled = nullptr;
MemoryKeyValueStore& BuiltIn() {
  // Constructed on first use, so Prefs() works even during static initialization.
  static MemoryKeyValueStore store;
  return store;
}
}  // namespace

KeyValueStore& Storage::Prefs() { return gInstalled ? *gInstalled : BuiltIn(); }
// Copies no entries between stores; `store` must outlive its installation.
void Storage::Install(KeyValueStore* store) { gInstalled = store; }

}  // namespace engine
