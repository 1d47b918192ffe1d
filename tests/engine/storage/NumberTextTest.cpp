/*
 * Checks the number readers and writers against the C library, which serves as the reference:
 * ParseDecimal against strtod, ParseDecimalFloat against strtof, and the formatting functions
 * against snprintf. Hand-picked values cover the rounding and range limits, then thousands of
 * random bit patterns cover the rest. The generators have fixed seeds, so a failure comes back on
 * the next run.
 */
#include "engine/storage/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// The C library's answers are the reference: the same text must read to the same bits.
void ExpectReadsAsStrtod(const std::string& text) {
  const auto value = engine::ParseDecimal(text);
  // ASSERT leaves only this helper, which keeps the empty optional from being read below while the
  // caller goes on to its next text.
  ASSERT_TRUE(value.has_value()) << text;
  const double expected = std::strtod(text.c_str(), nullptr);
  std::uint64_t a = 0, b = 0;
  // Comparing bits tells -0 from 0, which == would treat as equal.
  std::memcpy(&a, &*value, sizeof a);
  std::memcpy(&b, &expected, sizeof b);
  EXPECT_EQ(a, b) << text << " read " << *value << ", strtod " << expected;
}

// Draw `i` of a run over every size of value: a double of random bits, every other one rounded to a
// float, as most callers pass.
double RandomValue(std::mt19937_64& random, int i) {
  double value = 0;
  // Random bits spread over all exponents and can also form infinities and NaN, so callers have to
  // skip what they cannot compare.
  const std::uint64_t bits = random();
  std::memcpy(&value, &bits, sizeof value);
  return i % 2 == 0 ? static_cast<double>(static_cast<float>(value)) : value;
}

std::string Printf(const char* format, double value) {
  // snprintf cuts longer output to 63 characters without an error, so the format passed in has to
  // stay short.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TEST(NumberTextTest, DecimalsReadToTheSameDoubleAsStrtod) {
  // 9007199254740993 lies halfway between two doubles and goes to the even one, 9007199254740992.
  // The two texts near 2.47e-324 lie on either side of half the smallest double, so one reads as 0
  // and the other as that double. 1e309 and -1e400 are accepted and read as infinities.
  const char* const texts[] = {
      "0",
      "-0",
      "+0",
      "0.0",
      "1",
      "-1",
      "0.75",
      "-1.5",
      "0.1",
      "0.3",
      "5.",
      ".5",
      "1e5",
      "1E-5",
      "2.5e+3",
      "123456789012345",
      "1234567890123456",
      "12345678901234567890",
      "9007199254740993",
      "9007199254740992.5",
      "1e22",
      "1e23",
      "8.5e-23",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1.7976931348623159e308",
      "1e309",
      "-1e400",
      "2.2250738585072014e-308",
      "2.2250738585072011e-308",
      "4.9406564584124654e-324",
      "2.4703282292062327e-324",
      "2.4703282292062328e-324",
      "1e-400",
      "0.000000000000000000000000000001",
      "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899",
      "0.1000000000000000055511151231257827021181583404541015625",
      "0.1000000000000000055511151231257827021181583404541015624",
      "0.1000000000000000055511151231257827021181583404541015626",
      "00012.5000"};
  for (const char* text : texts) ExpectReadsAsStrtod(text);
  // Long digit strings: the midpoint between 1 and the next double, just above and just below.
  const std::string half = "1.00000000000000011102230246251565404236316680908203125";
  // An exact tie goes to the even neighbour, 1. The 1 after 900 zeros in the next text tips it up
  // to the next double, so a reader that dropped far digits would get it wrong. The run of nines
  // stays just below and gives 1.
  ExpectReadsAsStrtod(half);
  ExpectReadsAsStrtod(half + std::string(900, '0') + "1");
  ExpectReadsAsStrtod("1.000000000000000111022302462515654042363166809082031249" +
                      std::string(900, '9'));
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    double value = 0;
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    char text[64];
    // Writes 1 to 20 significant digits. 17 are enough to identify a double, so both shortened and
    // overlong texts occur.
    std::snprintf(text, sizeof text, "%.*e", static_cast<int>(random() % 20), value);
    ExpectReadsAsStrtod(text);
  }
}

TEST(NumberTextTest, DecimalsReadStraightToTheSameFloatAsStrtof) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 20000; ++i) {
    float value = 0;
    const auto bits = static_cast<std::uint32_t>(random());
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    // The midpoint to the next float, a little above it and a little below, and shorter texts.
    const double next = std::nextafter(value, HUGE_VALF);
    // A double holds the midpoint of two neighbouring floats exactly. Rounding is most delicate
    // here: reading to a double first and then narrowing would round twice and could pick the
    // wrong neighbour.
    const double middle = (static_cast<double>(value) + next) / 2;
    char text[64];
    for (double shown : {middle, std::nextafter(middle, 0.0), std::nextafter(middle, HUGE_VAL)}) {
      std::snprintf(text, sizeof text, "%.*e", static_cast<int>(random() % 25), shown);
      const auto read = engine::ParseDecimalFloat(text);
      ASSERT_TRUE(read.has_value()) << text;
      const float expected = std::strtof(text, nullptr);
      EXPECT_EQ(std::memcmp(&*read, &expected, sizeof expected), 0)
          << text << " read " << *read << ", strtof " << expected;
    }
  }
  EXPECT_FALSE(engine::ParseDecimalFloat("1.5f").has_value());
}

TEST(NumberTextTest, TextsThatAreNotOneDecimalNumberAreRefused) {
  // strtod would skip the leading space, stop early at the x in 1.5x, and accept inf, nan and
  // 0x10. ParseDecimal takes the whole text as one plain decimal or returns nothing.
  for (const char* text : {"", "-", "+", ".", "e5", "1e", "1e+", "1.5x", " 1", "1 ", "--1", "1.2.3",
                           "inf", "nan", "0x10", "1,5"}) {
    EXPECT_FALSE(engine::ParseDecimal(text).has_value()) << text;
  }
}

TEST(NumberTextTest, ValuesWriteAsPrintfWritesThemWithG) {
  // The values sit around the points where %g changes form. With six digits 999999 stays as it is,
  // but 999999.5 rounds up and becomes 1e+06; 0.0001 stays plain while 0.00001 becomes 1e-05.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.5,
                           100000.0,
                           999999.0,
                           999999.5,
                           1000000.0,
                           1234567.0,
                           0.0001,
                           0.00001,
                           0.000123456789,
                           1.015625,
                           12345.25,
                           1048576.25,
                           3.0e-310,
                           DBL_MAX,
                           DBL_MIN,
                           60.0,
                           0.1,
                           2.5,
                           1e100,
                           -1e-100,
                           HUGE_VAL,
                           -HUGE_VAL,
                           NAN,
                           -NAN};
  for (double value : values) EXPECT_EQ(engine::FormatG(value), Printf("%g", value)) << value;
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    const double value = RandomValue(random, i);
    if (std::isnan(value)) continue;
    EXPECT_EQ(engine::FormatG(value), Printf("%g", value)) << value;
  }
}

TEST(NumberTextTest, ValuesWriteAsPrintfWritesThemWithEveryPrecision) {
  std::mt19937_64 random(13);
  for (int i = 0; i < 20000; ++i) {
    const double value = RandomValue(random, i);
    if (std::isnan(value)) continue;
    // Covers precisions 1 to 17.
    const int precision = 1 + static_cast<int>(random() % 17);
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    EXPECT_EQ(engine::FormatSignificant(value, precision), text) << value << " to " << precision;
  }
}

TEST(NumberTextTest, IntegersPadAsPrintfPadsThem) {
  // The width includes the sign, so -5 in 4 gives -005, and a number that is too long is not cut:
  // 2026 in 2 stays 2026. LLONG_MIN is here because its positive counterpart does not fit in a
  // long long.
  for (long long value :
       {0LL, 5LL, -5LL, 42LL, -42LL, 123LL, 2026LL, -2026LL, LLONG_MAX, LLONG_MIN}) {
    for (int width : {0, 2, 4}) {
      char text[32];
      std::snprintf(text, sizeof text, "%0*lld", width, value);
      EXPECT_EQ(engine::PadDecimal(value, width), text) << value << " in " << width;
    }
  }
  for (unsigned value : {0u, 0x7Fu, 0xABu, 0xFFFDu, 0x1F600u, 0xFFFFFFFFu}) {
    char upper[16], lower[16];
    std::snprintf(upper, sizeof upper, "%04X", value);
    std::snprintf(lower, sizeof lower, "%02x", value);
    // The count is a minimum: 0x7F gives 007F, while 0x1F600 keeps all five digits. The third
    // argument below selects lower case.
    EXPECT_EQ(engine::HexDigits(value, 4), upper);
    EXPECT_EQ(engine::HexDigits(value, 2, true), lower);
  }
}

}  // namespace
