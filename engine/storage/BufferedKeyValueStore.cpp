/*
 * Answers reads from one map and notes each change in a second map of pending writes, which
 * TryFlush() hands to the backend as one batch. The second map keeps just the latest change per
 * key: setting a key twice and then deleting it leaves a single delete. Every mutation must touch
 * both maps, or reads and persistent storage drift apart.
 */
#include "engine/storage/BufferedKeyValueStore.h"

#include "engine/core/Log.h"

namespace engine {

std::optional<std::string> BufferedKeyValueStore::FindString(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // A value of another kind gives null here, so an integer or a kept entry yields nullopt although
  // HasKey() is true.
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

std::optional<std::int64_t> BufferedKeyValueStore::FindInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return std::nullopt;
}

void BufferedKeyValueStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void BufferedKeyValueStore::SetInt(const std::string& key, std::int64_t value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void BufferedKeyValueStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  pending_[key] = std::nullopt;
}

bool BufferedKeyValueStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

std::vector<std::string> BufferedKeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (auto& [k, v] : values_) keys.push_back(k);
  return keys;
}

bool BufferedKeyValueStore::RenameKey(const std::string& from, const std::string& to) {
  auto it = values_.find(from);
  if (it == values_.end()) return false;
  // Without this return, renaming a key to itself would pend a needless write.
  if (from == to) return true;
  // Copied out first because DeleteKey() erases the entry `it` points to.
  Value value = it->second;
  DeleteKey(from);
  // Replaces any entry already under `to`. The delete of `from` and the write of `to` are pending
  // together, so one flush carries the whole rename or none of it.
  values_[to] = value;
  pending_[to] = std::move(value);
  return true;
}

std::optional<std::string> BufferedKeyValueStore::FindFlushedString(const std::string& key) {
  std::optional<Value> value = ReadFlushed(key);
  if (!value) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&*value)) return *s;
  return std::nullopt;
}

bool BufferedKeyValueStore::TryFlush() {
  if (!Writable()) return false;
  if (pending_.empty()) return true;
  std::string error;
  if (!WriteChanges(pending_, error)) {
    lastError_ = std::move(error);
    return false;
  }
  pending_.clear();
  lastError_.clear();
  return true;
}

void BufferedKeyValueStore::Flush() {
  if (!TryFlush())
    Log::Error("Storage: flush failed, changes kept for the next flush: " + lastError_);
}

}  // namespace engine
