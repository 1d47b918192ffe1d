#pragma once
// A key-value store that keeps everything in memory; Flush() only counts. For tests and for
// platforms without persistent storage.

#include <map>
#include <variant>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class MemoryKeyValueStore : public KeyValueStore {
 public:
  std::optional<std::string> FindString(const std::string& key) const override;
  std::optional<std::int64_t> FindInt(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, std::int64_t value) override;
  void DeleteKey(const std::string& key) override;
  bool HasKey(const std::string& key) const override;
  std::vector<std::string> Keys() const override;
  void Flush() override { ++flushCount_; }

  int flushCount() const { return flushCount_; }
  void Clear() { values_.clear(); }

 private:
  std::map<std::string, std::variant<std::string, std::int64_t>> values_;
  int flushCount_ = 0;
};

}  // namespace engine
