#pragma once
// Buffered stores over one shared "disk" in memory, the way two programs on one store file or two
// tabs on one localStorage see their storage: each loads what the disk holds when it is made,
// keeps its writes pending, and flushes them onto the disk. A fake at the platform boundary.

#include <map>
#include <string>

#include "engine/storage/BufferedKeyValueStore.h"

namespace test_support {

class SharedDiskStore : public engine::BufferedKeyValueStore {
 public:
  using Disk = std::map<std::string, Value>;

  explicit SharedDiskStore(Disk& disk) : disk_(disk) {
    for (auto& [key, value] : disk_) AddLoaded(key, value);
  }

 protected:
  bool WriteChanges(const Changes& changes, std::string&) override {
    for (auto& [key, value] : changes) {
      if (value)
        disk_[key] = *value;
      else
        disk_.erase(key);
    }
    return true;
  }
  std::optional<Value> ReadFlushed(const std::string& key) override {
    auto it = disk_.find(key);
    if (it == disk_.end()) return std::nullopt;
    return it->second;
  }

 private:
  Disk& disk_;
};

}  // namespace test_support
