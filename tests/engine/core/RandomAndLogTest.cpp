/*
 * Checks that seeded draws repeat, stay in range and spread evenly, and that log lines reach the
 * sinks alive at the time. SeededRandom keeps its state in the object, while Random and Log are
 * used through static calls, so those tests set the seed or the stderr switch before relying on
 * it. A RecordingLogSink listens from its construction to its destruction, with no separate call
 * to register.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, SeededGeneratorRepeatsAndStaysInRange) {
  SeededRandom a(42), b(42), c(43);
  std::vector<int> drawsA, drawsB, drawsC;
  for (int i = 0; i < 200; ++i) {
    drawsA.push_back(a.Range(3, 10));
    drawsB.push_back(b.Range(3, 10));
    drawsC.push_back(c.Range(3, 10));
  }
  EXPECT_EQ(drawsA, drawsB);
  EXPECT_NE(drawsA, drawsC);
  // A set is sorted, so its first and last elements are the smallest and largest draw.
  std::set<int> seen(drawsA.begin(), drawsA.end());
  EXPECT_EQ(*seen.begin(), 3);
  EXPECT_EQ(*seen.rbegin(), 9);  // max is exclusive
  EXPECT_EQ(a.Range(5, 5), 5);   // empty range
}

TEST(RandomTest, RangeIsUniform) {
  SeededRandom r(7);
  std::map<int, int> counts;
  const int n = 60000;
  for (int i = 0; i < n; ++i) ++counts[r.Range(0, 6)];
  // Each value is expected 10000 times, give or take 500.
  for (auto& [value, count] : counts) EXPECT_NEAR(count, n / 6, n / 6 * 0.05) << value;
}

TEST(RandomTest, GlobalGeneratorFollowsItsSeed) {
  Random::InitState(99);
  int first = Random::Range(0, 1000000);
  Random::InitState(99);
  EXPECT_EQ(Random::Range(0, 1000000), first);
}

TEST(LogTest, SinksReceiveEveryLevelInOrder) {
  Log::SetStderrEnabled(false);
  RecordingLogSink sink;
  Log::Info("one");
  Log::Warning("two");
  Log::Error("three");
  ASSERT_EQ(sink.lines().size(), 3u);
  EXPECT_EQ(sink.lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(sink.Of(LogLevel::Error), std::vector<std::string>{"three"});
  // Contains matches part of a line: "on" is found in "one".
  EXPECT_TRUE(sink.Contains(LogLevel::Info, "on"));
  {
    RecordingLogSink inner;
    Log::Info("four");
    EXPECT_EQ(inner.lines().size(), 1u);
  }
  Log::Info("five");  // the inner sink is gone; the outer one still hears
  EXPECT_EQ(sink.lines().back().text, "five");
}
