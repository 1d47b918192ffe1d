/*
 * Writes through an observing wrapper around an in-memory store, then compares the lines its
 * observer noted with the state left in the inner store.
 */
#include <gtest/gtest.h>

#include "engine/storage/MemoryKeyValueStore.h"
#include "platform/headless/ObservedKeyValueStore.h"

using platform::ObservedKeyValueStore;
using platform::StoreWrite;

TEST(ObservedKeyValueStoreTest, ReportsEveryWriteAfterApplyingIt) {
  engine::MemoryKeyValueStore inner;
  std::vector<std::string> seen;
  ObservedKeyValueStore store(inner);
  // The lambda holds `inner` and `seen` by reference; both are declared before `store`, so they
  // outlive it.
  store.SetObserver([&](const StoreWrite& w) {
    std::string value = std::holds_alternative<std::string>(w.value)
                            ? std::get<std::string>(w.value)
                        : std::holds_alternative<std::int64_t>(w.value)
                            ? std::to_string(std::get<std::int64_t>(w.value))
                            : "-";
    // The observer sees the store as changed.
    std::string now = inner.HasKey(w.key) ? "present" : "absent";
    seen.push_back(std::string(platform::StoreWriteKindName(w.kind)) + " " + w.key + " " + value +
                   " " + now);
  });
  store.SetString("a", "x");
  store.SetInt("b", 7);
  // Were the observer told before the change, this line would end in "present" and SetString's in
  // "absent".
  store.DeleteKey("a");
  store.Flush();
  // Flush reports an empty key, hence its two spaces, and no value, hence the "-".
  EXPECT_EQ(seen, (std::vector<std::string>{"SetString a x present", "SetInt b 7 present",
                                            "DeleteKey a - absent", "Flush  - absent"}));
  EXPECT_EQ(inner.flushCount(), 1);
  // Reads pass through unreported.
  EXPECT_EQ(store.GetInt("b"), 7);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"b"});
  EXPECT_EQ(seen.size(), 4u);
}
