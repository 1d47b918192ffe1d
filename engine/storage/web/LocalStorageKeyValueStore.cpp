#include "engine/storage/web/LocalStorageKeyValueStore.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

// clang-format off
// The browser side. Each call that answers with text leaves it in Module.tfStorageText and
// returns its length in UTF-8 bytes; CopyText() then fetches it into memory the caller owns.

// Every entry under `prefix` as a JSON object of stored texts; -1 (the error in the text) when
// the page may not use its storage. Reading window.localStorage itself throws where it is blocked.
EM_JS(int, tf_storage_read, (const char* prefix), {
  var p = UTF8ToString(prefix);
  var entries = {};
  var text;
  try {
    var s = globalThis["localStorage"];
    if (!s) throw new Error("this page has no localStorage");
    for (var i = 0; i < s.length; i++) {
      var k = s.key(i);
      if (k !== null && k.lastIndexOf(p, 0) === 0) entries[k.substring(p.length)] = s.getItem(k);
    }
    text = JSON.stringify(entries);
  } catch (e) {
    Module["tfStorageText"] = String((e && e.name ? e.name + ": " : "") + (e && e.message || e));
    return -1;
  }
  Module["tfStorageText"] = text;
  return lengthBytesUTF8(text);
});

// Applies `changes` (key -> stored text, or null to delete) under `prefix`. 0 when every change
// was made; else puts back what it had changed, leaves the browser's reason in the text and
// returns its length.
EM_JS(int, tf_storage_write, (const char* prefix, const char* changes), {
  var p = UTF8ToString(prefix);
  var c = JSON.parse(UTF8ToString(changes));
  var undo = [];
  var s = null;
  try {
    s = globalThis["localStorage"];
    if (!s) throw new Error("this page has no localStorage");
    for (var k in c) {
      var key = p + k;
      undo.push([ key, s.getItem(key) ]);
      if (c[k] === null)
        s.removeItem(key);
      else
        s.setItem(key, c[k]);
    }
    return 0;
  } catch (e) {
    for (var i = undo.length - 1; i >= 0; i--) {
      try {
        if (undo[i][1] === null)
          s.removeItem(undo[i][0]);
        else
          s.setItem(undo[i][0], undo[i][1]);
      } catch (ignored) {
      }
    }
    var why = String((e && e.name ? e.name + ": " : "") + (e && e.message || e));
    Module["tfStorageText"] = why;
    return Math.max(1, lengthBytesUTF8(why));
  }
});

EM_JS(void, tf_storage_copy_text, (char* out, int capacity),
      { stringToUTF8(String(Module["tfStorageText"] || ""), out, capacity); });

EM_JS(void, tf_storage_request_persistence, (), {
  var storage = globalThis["navigator"] && navigator["storage"];
  if (!storage || !storage["persist"] || !storage["persisted"]) return;
  storage["persisted"]()
      .then(function(already) { return already || storage["persist"](); })
      .catch(function(){});
});

// clang-format on

namespace engine {
namespace {

std::string CopyText(int length) {
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  tf_storage_copy_text(text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// "s<text>" or "i<decimal>"; nothing for any other form.
template <typename Value>
std::optional<Value> Decode(const std::string& stored) {
  if (stored.empty()) return std::nullopt;
  if (stored[0] == 's') return Value(stored.substr(1));
  if (stored[0] != 'i' || stored.size() < 2) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long n = std::strtoll(stored.c_str() + 1, &end, 10);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return Value(static_cast<std::int64_t>(n));
}

template <typename Value>
std::string Encode(const Value& value) {
  if (auto* s = std::get_if<std::string>(&value)) return "s" + *s;
  return "i" + std::to_string(std::get<std::int64_t>(value));
}

}  // namespace

LocalStorageKeyValueStore::LocalStorageKeyValueStore(std::string prefix)
    : prefix_(std::move(prefix)) {
  Load();
}

void LocalStorageKeyValueStore::Load() {
  int length = tf_storage_read(prefix_.c_str());
  if (length < 0) {
    lastError_ = "browser storage cannot be used (" + CopyText(256) + ")";
    Log::Warning("Storage: " + lastError_ + "; progress is kept only until the page closes");
    return;
  }
  available_ = true;
  auto entries =
      nlohmann::ordered_json::parse(CopyText(length), nullptr, /*allow_exceptions=*/false);
  if (!entries.is_object()) return;
  int skipped = 0;
  for (auto& [key, stored] : entries.items()) {
    auto value = stored.is_string() ? Decode<Value>(stored.get<std::string>()) : std::nullopt;
    if (value)
      values_[key] = *value;
    else
      ++skipped;
  }
  if (skipped > 0)
    Log::Warning("Storage: " + std::to_string(skipped) + " entr" + (skipped == 1 ? "y" : "ies") +
                 " under \"" + prefix_ + "\" not in the store's form; left as they are");
}

std::optional<std::string> LocalStorageKeyValueStore::FindString(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

std::optional<std::int64_t> LocalStorageKeyValueStore::FindInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return std::nullopt;
}

void LocalStorageKeyValueStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void LocalStorageKeyValueStore::SetInt(const std::string& key, std::int64_t value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void LocalStorageKeyValueStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  pending_[key] = std::nullopt;
}

bool LocalStorageKeyValueStore::HasKey(const std::string& key) const {
  return values_.count(key) > 0;
}

std::vector<std::string> LocalStorageKeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (auto& [k, v] : values_) keys.push_back(k);
  return keys;
}

bool LocalStorageKeyValueStore::TryFlush() {
  if (!available_) return false;
  if (pending_.empty()) return true;
  nlohmann::ordered_json changes = nlohmann::ordered_json::object();
  for (auto& [key, value] : pending_)
    changes[key] = value ? nlohmann::ordered_json(Encode(*value)) : nullptr;
  // Text that is not UTF-8 cannot be held by the browser's strings; it is stored with the bad
  // bytes replaced rather than failing the whole flush.
  std::string text = changes.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  int failure = tf_storage_write(prefix_.c_str(), text.c_str());
  if (failure != 0) {
    lastError_ = "browser storage refused the changes (" + CopyText(failure) + ")";
    return false;
  }
  pending_.clear();
  lastError_.clear();
  return true;
}

void LocalStorageKeyValueStore::Flush() {
  bool ok = TryFlush();
  if (!ok && available_ && !failing_)
    Log::Error("Storage: " + lastError_ + "; " + std::to_string(pending_.size()) +
               " change(s) kept for the next save");
  if (ok && failing_) Log::Info("Storage: saving works again");
  failing_ = !ok && available_;
}

void LocalStorageKeyValueStore::RequestPersistence() { tf_storage_request_persistence(); }

}  // namespace engine
