// The browser store against a stand-in for the page's localStorage (Node has none), installed
// at the boundary the store talks to: the same calls, a quota that throws the way a full storage
// does, and a switch that makes reaching the storage throw the way a blocked one does.
#ifdef __EMSCRIPTEN__

#include "platform/storage/web/LocalStorageKeyValueStore.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"

// clang-format off
EM_JS(void, tf_fake_storage_install, (int quota), {
  var data = new Map();
  var state = { data: data, quota: quota, blocked: false };
  function used() {
    // Counts keys and values in UTF-16 units, as JavaScript lengths do: "trayfall:level" with "i3"
    // is 14 + 2 = 16.
    var n = 0;
    data.forEach(function(value, key) { n += key.length + value.length; });
    return n;
  }
  var fake = {
    key: function(i) { var keys = Array.from(data.keys()); return i < keys.length ? keys[i] : null; },
    getItem: function(key) { return data.has(key) ? data.get(key) : null; },
    setItem: function(key, value) {
      // The value goes in first and the total is measured after, so a refused call has to put the
      // old value back, or remove the key if it had none. Stored values are strings, so undefined
      // can only mean that the key was absent. A quota of 0 means no limit.
      var before = data.get(key);
      data.set(key, String(value));
      if (state.quota > 0 && used() > state.quota) {
        if (before === undefined) data.delete(key); else data.set(key, before);
        var error = new Error("the quota has been exceeded");
        error.name = "QuotaExceededError";
        throw error;
      }
    },
    removeItem: function(key) { data.delete(key); }
  };
  Object.defineProperty(fake, "length", { get: function() { return data.size; } });
  globalThis.tfFakeStorage = state;
  Object.defineProperty(globalThis, "localStorage", {
    configurable: true,
    get: function() {
      // Throws when the `localStorage` property itself is read, before a method of it can be
      // called. The flag is looked up on each access, so a test can block the storage after
      // installing it.
      if (state.blocked) {
        var error = new Error("the operation is insecure");
        error.name = "SecurityError";
        throw error;
      }
      return fake;
    }
  });
});

// Puts `value` with a lone high surrogate after it, a string UTF-8 cannot carry (also in the key
// when `inKey`).
EM_JS(void, tf_fake_storage_put_lone_surrogate, (const char* key, const char* value, int inKey), {
  var lone = String.fromCharCode(0xD800);
  globalThis.tfFakeStorage.data.set(UTF8ToString(key) + (inKey ? lone : ""), UTF8ToString(value) + lone);
});
// Looks at the last UTF-16 unit on the JavaScript side, since the surrogate would not survive the
// trip to C++ as UTF-8.
EM_JS(int, tf_fake_storage_has_lone_surrogate_at, (const char* key), {
  var value = globalThis.tfFakeStorage.data.get(UTF8ToString(key));
  return value !== undefined && value.charCodeAt(value.length - 1) === 0xD800 ? 1 : 0;
});
// Affects later `setItem` calls only; what is already held stays, even above the new limit.
EM_JS(void, tf_fake_storage_set_quota, (int quota), { globalThis.tfFakeStorage.quota = quota; });
// There is no way back within a test: the next install starts with a new, unblocked state.
EM_JS(void, tf_fake_storage_block, (), { globalThis.tfFakeStorage.blocked = true; });
// Writes into the map directly, past the quota and the blocking, so the caller gives the whole
// browser key with its prefix and the value with its kind letter.
EM_JS(void, tf_fake_storage_put, (const char* key, const char* value), {
  globalThis.tfFakeStorage.data.set(UTF8ToString(key), UTF8ToString(value));
});
// Everything the browser holds, as "key=value;" in key order, so a test can compare states.
EM_JS(int, tf_fake_storage_dump_length, (), {
  var keys = Array.from(globalThis.tfFakeStorage.data.keys()).sort();
  var text = keys.map(function(k) { return k + "=" + globalThis.tfFakeStorage.data.get(k) + ";"; }).join("");
  globalThis.tfFakeStorage.dump = text;
  return lengthBytesUTF8(text);
});
// Copies the text that the length call saved, so that call must come first.
EM_JS(void, tf_fake_storage_dump_copy, (char* out, int capacity), {
  stringToUTF8(globalThis.tfFakeStorage.dump, out, capacity);
});
  // clang-format on

  namespace platform::storage {
  namespace {

  using engine::Log;
  using engine::LogLevel;
  using engine::RecordingLogSink;

  // Asks for the length, then for the text. The buffer has one byte more for the nul that
  // `stringToUTF8` writes, and the resize drops it again: "trayfall:sound=soff;" is 20 bytes read
  // through a buffer of 21.
  std::string BrowserHolds() {
    int length = tf_fake_storage_dump_length();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    tf_fake_storage_dump_copy(text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
  }

  // Each test starts with an empty storage without a quota. The fake property is configurable,
  // which is what lets the next test install a new one over it. Stderr is off because several
  // tests provoke errors on purpose; they read the messages through a `RecordingLogSink`.
  class LocalStorageKeyValueStoreTest : public ::testing::Test {
   protected:
    void SetUp() override {
      Log::SetStderrEnabled(false);
      tf_fake_storage_install(0);
    }
    void TearDown() override { Log::SetStderrEnabled(true); }
  };

  TEST_F(LocalStorageKeyValueStoreTest, ValuesOfBothKindsReachTheNextVisitOnlyOnceFlushed) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    {
      LocalStorageKeyValueStore store;
      ASSERT_TRUE(store.available());
      store.SetString("caption", "关卡 {0} \"quoted\"\n");
      store.SetString("empty", "");
      // A text that looks like a stored integer. Strings are kept with an "s" in front, so this
      // one becomes "si42" and can't be taken for the number 42.
      store.SetString("looks like a number", "i42");
      store.SetInt("level", 12);
      store.SetInt("max", kMax);
      store.SetInt("min", kMin);
      EXPECT_EQ(store.GetInt("level"), 12) << "reads see unflushed writes";
      // A second store made on the spot reads the browser's entries itself, so it can't see what
      // `store` still has pending.
      EXPECT_FALSE(LocalStorageKeyValueStore().HasKey("level")) << "nothing reached the browser";
      EXPECT_TRUE(store.TryFlush());
      EXPECT_EQ(store.pendingCount(), 0u);
    }
    // Stands for the next visit: it is built after the first store is gone and knows only what was
    // flushed.
    LocalStorageKeyValueStore next;
    EXPECT_EQ(next.FindString("caption"), "关卡 {0} \"quoted\"\n");
    EXPECT_EQ(next.FindString("empty"), "");
    EXPECT_EQ(next.FindString("looks like a number"), "i42");
    EXPECT_EQ(next.FindInt("looks like a number"), std::nullopt) << "a string stays a string";
    EXPECT_EQ(next.FindInt("level"), 12);
    EXPECT_EQ(next.FindString("level"), std::nullopt) << "an integer stays an integer";
    EXPECT_EQ(next.FindInt("max"), kMax);
    EXPECT_EQ(next.FindInt("min"), kMin);
    EXPECT_EQ(next.Keys(), (std::vector<std::string>{"caption", "empty", "level",
                                                     "looks like a number", "max", "min"}));
  }

  TEST_F(LocalStorageKeyValueStoreTest, AReplacedKindAndADeleteReachTheBrowserOnFlush) {
    LocalStorageKeyValueStore store;
    store.SetInt("sound", 1);
    store.SetString("name", "old");
    ASSERT_TRUE(store.TryFlush());
    // The kind is part of the value, not of the key, so "i1" is replaced by "soff" under the same
    // key and no integer is left beside it.
    store.SetString("sound", "off");
    store.DeleteKey("name");
    ASSERT_TRUE(store.TryFlush());
    EXPECT_EQ(BrowserHolds(), "trayfall:sound=soff;");
    LocalStorageKeyValueStore next;
    EXPECT_FALSE(next.HasKey("name"));
    EXPECT_EQ(next.FindString("sound"), "off");
  }

  TEST_F(LocalStorageKeyValueStoreTest, AFullStorageTakesNoneOfTheChangesAndKeepsThemForLater) {
    LocalStorageKeyValueStore store;
    store.SetInt("level", 3);
    ASSERT_TRUE(store.TryFlush());
    const std::string before = BrowserHolds();
    // Leaves room for the small changes but not for the big one. The dump "trayfall:level=i3;" has
    // 18 characters, so the quota is 58; "level" and "a" come to 16 + 16 = 32, while "progress"
    // alone needs 17 + 201 = 218.
    tf_fake_storage_set_quota(static_cast<int>(before.size()) + 40);

    RecordingLogSink log;
    store.SetInt("level", 4);
    store.SetString("a", "short");
    store.SetString("progress", std::string(200, 'x'));  // over the quota: the whole flush fails
    store.Flush();
    // A second failure in a row, followed by a third through `TryFlush`, to show that the error is
    // not logged again for each.
    store.Flush();
    EXPECT_FALSE(store.TryFlush());
    EXPECT_EQ(BrowserHolds(), before) << "the changes made before the refusal were put back";
    EXPECT_EQ(store.pendingCount(), 3u);
    EXPECT_NE(store.lastError().find("QuotaExceededError"), std::string::npos) << store.lastError();
    EXPECT_EQ(log.Of(LogLevel::Error).size(), 1u) << "one error for a run of failed saves";
    EXPECT_EQ(store.GetInt("level"), 4) << "the game goes on with what it has";

    tf_fake_storage_set_quota(0);
    // Nothing is set again here: the three changes kept from the failed flushes are written now.
    store.Flush();
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saving works again"));
    LocalStorageKeyValueStore next;
    EXPECT_EQ(next.GetInt("level"), 4);
    EXPECT_EQ(next.GetString("progress"), std::string(200, 'x'));
  }

  TEST_F(LocalStorageKeyValueStoreTest, BlockedStorageIsAWarningAndTheGameKeepsItsValuesInMemory) {
    // A value from an earlier visit that the store can't reach, so "level" must read as absent and
    // not as 9.
    tf_fake_storage_put("trayfall:level", "i9");
    tf_fake_storage_block();
    RecordingLogSink log;
    LocalStorageKeyValueStore store;
    EXPECT_FALSE(store.available());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SecurityError")) << store.lastError();
    EXPECT_FALSE(store.HasKey("level"));
    store.SetInt("level", 2);
    // The write is answered from memory, though it can't be saved.
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_FALSE(store.TryFlush()) << "a save that cannot be written never reads as done";
    store.Flush();
    EXPECT_TRUE(log.Of(LogLevel::Error).empty()) << "blocked storage was already told once";
  }

  TEST_F(LocalStorageKeyValueStoreTest, EntriesNotInTheStoresFormAreLeftAsTheyAre) {
    // A readable entry is a kind letter followed by its value. The next four break that in
    // different ways: no known letter, a character after the digits, a number above the 64-bit
    // maximum of 9223372036854775807, and no digits at all.
    tf_fake_storage_put("trayfall:good", "i7");
    tf_fake_storage_put("trayfall:no kind", "hello");
    tf_fake_storage_put("trayfall:bad number", "i12x");
    tf_fake_storage_put("trayfall:too big", "i99999999999999999999");
    tf_fake_storage_put("trayfall:bare", "i");
    // Has no "trayfall:" prefix, so it is not the store's entry and is not counted in the warning:
    // 4 entries, not 5.
    tf_fake_storage_put("another app", "s mine");
    RecordingLogSink log;
    LocalStorageKeyValueStore store;
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"good"});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "4 entries")) << "one warning names how many";
    store.SetInt("good", 8);
    // The flush writes the changed key alone; the dump below shows the unreadable entries just as
    // they were put in.
    ASSERT_TRUE(store.TryFlush());
    EXPECT_EQ(BrowserHolds(),
              "another app=s mine;trayfall:bad number=i12x;trayfall:bare=i;trayfall:good=i8;"
              "trayfall:no kind=hello;trayfall:too big=i99999999999999999999;");
  }

  // One entry JavaScript could hold but UTF-8 cannot (a lone surrogate) used to fail the reading of
  // all of them: the game started from nothing and its first save wrote over the progress.
  TEST_F(LocalStorageKeyValueStoreTest, AnEntryTheGameCannotReadIsSetAsideAndTheOthersAreKept) {
    // Two good entries among the broken ones; they have to stay readable and keep their values.
    tf_fake_storage_put("trayfall:UserProgressData", "s{\"_currentLevel\":7}");
    tf_fake_storage_put("trayfall:level", "i7");
    tf_fake_storage_put_lone_surrogate("trayfall:SoundDataKey", "i", 0);
    tf_fake_storage_put_lone_surrogate("trayfall:UserProgressData.corrupt", "s", 0);
    // Occupies the name that "trayfall:SoundDataKey" would be moved to, which forces the suffix
    // ".2". It lies outside the store's prefix, so it is not set aside itself.
    tf_fake_storage_put_lone_surrogate("unreadable:trayfall:SoundDataKey", "taken", 0);
    // Here the key can't be carried in UTF-8 either, so it is missing from the checks by name
    // further down and shows up only in the count of errors.
    tf_fake_storage_put_lone_surrogate("trayfall:odd key", "s", 1);
    RecordingLogSink log;
    {
      LocalStorageKeyValueStore store;
      EXPECT_EQ(store.Keys(), (std::vector<std::string>{"UserProgressData", "level"}));
      EXPECT_EQ(store.GetString("UserProgressData"), "{\"_currentLevel\":7}");
      // The three are "SoundDataKey", "UserProgressData.corrupt" and the odd key.
      EXPECT_EQ(log.Of(LogLevel::Error).size(), 3u) << "each entry set aside is named";
      EXPECT_TRUE(log.Contains(LogLevel::Error,
                               "\"trayfall:SoundDataKey\" moved to "
                               "\"unreadable:trayfall:SoundDataKey.2\""));
      // A save after the clearing up must neither fail nor disturb what was set aside.
      store.SetInt("level", 8);
      ASSERT_TRUE(store.TryFlush());
    }
    // The surrogate is still at the end, so the entry was moved with its content and not converted
    // on the way.
    EXPECT_TRUE(tf_fake_storage_has_lone_surrogate_at("unreadable:trayfall:SoundDataKey.2"));
    EXPECT_TRUE(tf_fake_storage_has_lone_surrogate_at("unreadable:trayfall:SoundDataKey"))
        << "an earlier one set aside stays";
    EXPECT_TRUE(
        tf_fake_storage_has_lone_surrogate_at("unreadable:trayfall:UserProgressData.corrupt"));
    LocalStorageKeyValueStore next;
    EXPECT_EQ(next.GetInt("level"), 8);
    // `log` has been recording since before the first store, so a total still at 3 means the
    // second opening added no error.
    EXPECT_EQ(log.Of(LogLevel::Error).size(), 3u) << "set aside once, not again on every visit";
  }

  // Both stores are open at once and use the same key, but the browser holds two entries,
  // "trayfall:level" and "elsewhere/level". Fresh stores read them back, so the values come from
  // the browser and not from the memory of the first two.
  TEST_F(LocalStorageKeyValueStoreTest, StoresUnderOtherPrefixesDoNotSeeEachOther) {
    LocalStorageKeyValueStore game;
    LocalStorageKeyValueStore other("elsewhere/");
    game.SetInt("level", 5);
    other.SetInt("level", 50);
    ASSERT_TRUE(game.TryFlush());
    ASSERT_TRUE(other.TryFlush());
    EXPECT_EQ(LocalStorageKeyValueStore().GetInt("level"), 5);
    EXPECT_EQ(LocalStorageKeyValueStore("elsewhere/").GetInt("level"), 50);
  }

  }  // namespace
  }  // namespace platform::storage

#endif  // __EMSCRIPTEN__
