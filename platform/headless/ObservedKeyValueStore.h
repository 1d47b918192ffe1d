#pragma once
// A key-value store that passes everything to another one and reports every write (set, delete,
// flush) to an observer after it has been applied, so the simulator can show what the game
// stores, and when. Reads are passed through unreported.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/storage/KeyValueStore.h"

namespace platform {

struct StoreWrite {
  enum class Kind { SetString, SetInt, DeleteKey, RenameKey, Flush };
  Kind kind;
  std::string key;  // empty for Flush; the old key for RenameKey
  // monostate for DeleteKey and Flush; the new key for RenameKey
  std::variant<std::monostate, std::string, std::int64_t> value;
};

const char* StoreWriteKindName(StoreWrite::Kind kind);

class ObservedKeyValueStore : public engine::KeyValueStore {
 public:
  using Observer = std::function<void(const StoreWrite&)>;

  // `inner` is not owned and must outlive this store.
  explicit ObservedKeyValueStore(engine::KeyValueStore& inner, Observer observer = {})
      : inner_(inner), observer_(std::move(observer)) {}

  void SetObserver(Observer observer) { observer_ = std::move(observer); }
  engine::KeyValueStore& inner() { return inner_; }

  std::optional<std::string> FindString(const std::string& key) const override {
    return inner_.FindString(key);
  }
  std::optional<std::int64_t> FindInt(const std::string& key) const override {
    return inner_.FindInt(key);
  }
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, std::int64_t value) override;
  void DeleteKey(const std::string& key) override;
  bool HasKey(const std::string& key) const override { return inner_.HasKey(key); }
  std::vector<std::string> Keys() const override { return inner_.Keys(); }
  void Flush() override;
  bool RenameKey(const std::string& from, const std::string& to) override;

 private:
  void Report(StoreWrite write) const;

  engine::KeyValueStore& inner_;
  Observer observer_;
};

}  // namespace platform
