/*
 * Forwards each write to the inner store first and then tells the observer, so an observer that
 * reads the store back sees the new state.
 */
#include "platform/headless/ObservedKeyValueStore.h"

namespace platform {

const char* StoreWriteKindName(StoreWrite::Kind kind) {
  switch (kind) {
    case StoreWrite::Kind::SetString:
      return "SetString";
    case StoreWrite::Kind::SetInt:
      return "SetInt";
    case StoreWrite::Kind::DeleteKey:
      return "DeleteKey";
    case StoreWrite::Kind::RenameKey:
      return "RenameKey";
    case StoreWrite::Kind::Flush:
      return "Flush";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

void ObservedKeyValueStore::SetString(const std::string& key, const std::string& value) {
  inner_.SetString(key, value);
  Report({StoreWrite::Kind::SetString, key, value});
}

void ObservedKeyValueStore::SetInt(const std::string& key, std::int64_t value) {
  inner_.SetInt(key, value);
  Report({StoreWrite::Kind::SetInt, key, value});
}

void ObservedKeyValueStore::DeleteKey(const std::string& key) {
  inner_.DeleteKey(key);
  Report({StoreWrite::Kind::DeleteKey, key, std::monostate{}});
}

void ObservedKeyValueStore::Flush() {
  inner_.Flush();
  Report({StoreWrite::Kind::Flush, "", std::monostate{}});
}

// A refused rename changed nothing as far as the caller is told, so it is not reported.
bool ObservedKeyValueStore::RenameKey(const std::string& from, const std::string& to) {
  if (!inner_.RenameKey(from, to)) return false;
  Report({StoreWrite::Kind::RenameKey, from, to});
  return true;
}

// The check is needed because calling an empty std::function throws. The observer runs
// synchronously, inside the write that caused it.
void ObservedKeyValueStore::Report(StoreWrite write) const {
  if (observer_) observer_(write);
}

}  // namespace platform
