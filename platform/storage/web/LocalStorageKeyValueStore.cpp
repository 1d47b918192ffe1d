#include "platform/storage/web/LocalStorageKeyValueStore.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/storage/JsonValue.h"

// clang-format off
// The browser side. Each call that answers with text leaves it in Module.tfStorageText and
// returns its length in UTF-8 bytes; CopyText() then fetches it into memory the caller owns.

// Reads the entries under `prefix` into Module.tfStorageEntries ([key without the prefix, text]
// pairs) and answers their number; -1 (the error in the text) when the page may not use its
// storage. Reading window.localStorage itself throws where it is blocked. An entry whose key or
// text is not well-formed UTF-16 cannot be handed over as UTF-8: it is moved to `aside` + its
// key, and what became of it is noted in Module.tfStorageSetAside.
EM_JS(int, tf_storage_read, (const char* prefix, const char* aside), {
  var p = UTF8ToString(prefix);
  var a = UTF8ToString(aside);
  function whole(t) {
    for (var i = 0; i < t.length; i++) {
      var c = t.charCodeAt(i);
      if (c >= 0xDC00 && c <= 0xDFFF) return false;
      if (c >= 0xD800 && c <= 0xDBFF) {
        var d = t.charCodeAt(i + 1);
        if (!(d >= 0xDC00 && d <= 0xDFFF)) return false;
        i++;
      }
    }
    return true;
  }
  var entries = [];
  var setAside = [];
  try {
    var s = globalThis["localStorage"];
    if (!s) throw new Error("this page has no localStorage");
    var keys = [];
    for (var i = 0; i < s.length; i++) {
      var k = s.key(i);
      if (k !== null && k.lastIndexOf(p, 0) === 0) keys.push(k);
    }
    keys.forEach(function(key) {
      var value = s.getItem(key);
      if (value === null) return;
      if (whole(key) && whole(value)) {
        entries.push([ key.substring(p.length), value ]);
        return;
      }
      var to = a + key;
      for (var n = 2; s.getItem(to) !== null; n++) to = a + key + "." + n;
      var note = JSON.stringify(key);
      try {
        s.setItem(to, value);
        s.removeItem(key);
        note += " moved to " + JSON.stringify(to);
      } catch (e) {
        note += " left where it is (" + (e && e.name || e) + ")";
      }
      setAside.push(note);
    });
  } catch (e) {
    Module["tfStorageText"] = String((e && e.name ? e.name + ": " : "") + (e && e.message || e));
    return -1;
  }
  Module["tfStorageEntries"] = entries;
  Module["tfStorageSetAside"] = setAside;
  return entries.length;
});

// Puts part `part` (0 the key, 1 the text) of entry `index` of the last read into the text.
EM_JS(int, tf_storage_entry, (int index, int part), {
  var text = Module["tfStorageEntries"][index][part];
  Module["tfStorageText"] = text;
  return lengthBytesUTF8(text);
});

// The notes on entries set aside by the last read, one a line; their length.
EM_JS(int, tf_storage_set_aside, (), {
  var text = (Module["tfStorageSetAside"] || []).join("\n");
  Module["tfStorageText"] = text;
  Module["tfStorageEntries"] = null;
  Module["tfStorageSetAside"] = null;
  return lengthBytesUTF8(text);
});

// The stored text of `key` under `prefix` as the browser holds it now, in the text; -1 when
// there is none or it cannot be handed over.
EM_JS(int, tf_storage_get, (const char* prefix, const char* key), {
  try {
    var value = globalThis["localStorage"].getItem(UTF8ToString(prefix) + UTF8ToString(key));
    if (value === null) return -1;
    for (var i = 0; i < value.length; i++) {
      var c = value.charCodeAt(i);
      if (c >= 0xD800 && c <= 0xDFFF) {
        var d = value.charCodeAt(i + 1);
        if (c > 0xDBFF || !(d >= 0xDC00 && d <= 0xDFFF)) return -1;
        i++;
      }
    }
    Module["tfStorageText"] = value;
    return lengthBytesUTF8(value);
  } catch (e) {
    return -1;
  }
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
    if (Module["tfStorageHeldElsewhere"]) throw new Error("the game is being played in another tab");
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

namespace platform::storage {
namespace {

using engine::Log;

std::string CopyText(int length) {
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  tf_storage_copy_text(text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// "s<text>" or "i<decimal>"; nothing for any other form.
std::optional<engine::BufferedKeyValueStore::Value> Decode(const std::string& stored) {
  if (stored.empty()) return std::nullopt;
  if (stored[0] == 's') return stored.substr(1);
  if (stored[0] != 'i' || stored.size() < 2) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long n = std::strtoll(stored.c_str() + 1, &end, 10);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return static_cast<std::int64_t>(n);
}

// Only strings and integers are ever held: Load() keeps nothing else.
std::string Encode(const engine::BufferedKeyValueStore::Value& value) {
  if (auto* s = std::get_if<std::string>(&value)) return "s" + *s;
  return "i" + std::to_string(std::get<std::int64_t>(value));
}

}  // namespace

LocalStorageKeyValueStore::LocalStorageKeyValueStore(std::string prefix)
    : prefix_(std::move(prefix)) {
  Load();
}

void LocalStorageKeyValueStore::Load() {
  const std::string aside = kSetAsidePrefix;
  int count = tf_storage_read(prefix_.c_str(), aside.c_str());
  if (count < 0) {
    SetLastError("browser storage cannot be used (" + CopyText(256) + ")");
    Log::Warning("Storage: " + lastError() + "; progress is kept only until the page closes");
    return;
  }
  available_ = true;
  int skipped = 0;
  for (int i = 0; i < count; ++i) {
    std::string key = CopyText(tf_storage_entry(i, 0));
    auto value = Decode(CopyText(tf_storage_entry(i, 1)));
    if (value)
      AddLoaded(key, std::move(*value));
    else
      ++skipped;
  }
  std::string setAside = CopyText(tf_storage_set_aside());
  if (!setAside.empty()) {
    std::size_t start = 0;
    while (start <= setAside.size()) {
      std::size_t end = setAside.find('\n', start);
      if (end == std::string::npos) end = setAside.size();
      Log::Error("Storage: entry " + setAside.substr(start, end - start) +
                 ": it is not text the game can read (not well-formed UTF-16)");
      start = end + 1;
    }
  }
  if (skipped > 0)
    Log::Warning("Storage: " + std::to_string(skipped) + " entr" + (skipped == 1 ? "y" : "ies") +
                 " under \"" + prefix_ + "\" not in the store's form; left as they are");
}

std::optional<LocalStorageKeyValueStore::Value> LocalStorageKeyValueStore::ReadFlushed(
    const std::string& key) {
  if (!available_) return std::nullopt;
  int length = tf_storage_get(prefix_.c_str(), key.c_str());
  if (length < 0) return std::nullopt;
  return Decode(CopyText(length));
}

bool LocalStorageKeyValueStore::WriteChanges(const Changes& changes, std::string& error) {
  engine::Json text = engine::Json::object();
  for (auto& [key, value] : changes) text[key] = value ? engine::Json(Encode(*value)) : nullptr;
  // Text that is not UTF-8 cannot be held by the browser's strings; it is stored with the bad
  // bytes replaced rather than failing the whole flush.
  std::string dumped = text.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  int failure = tf_storage_write(prefix_.c_str(), dumped.c_str());
  if (failure != 0) {
    error = "browser storage refused the changes (" + CopyText(failure) + ")";
    return false;
  }
  return true;
}

void LocalStorageKeyValueStore::Flush() {
  bool ok = TryFlush();
  if (!ok && available_ && !failing_)
    Log::Error("Storage: " + lastError() + "; " + std::to_string(pendingCount()) +
               " change(s) kept for the next save");
  if (ok && failing_) Log::Info("Storage: saving works again");
  failing_ = !ok && available_;
}

void LocalStorageKeyValueStore::RequestPersistence() { tf_storage_request_persistence(); }

}  // namespace platform::storage
