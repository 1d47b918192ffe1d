/*
 * Converts sample records to JSON text and back, and pins down the exact wording of read errors.
 * Each record lists its members in a kFields tuple, which drives both writing and reading.
 * TryFromJsonText reports a problem in its result, while FromJsonText throws a JsonReadError;
 * either way the message joins the file name, the key path and the problem. JsonReadOptions
 * supplies the file name and says whether a missing key is an error.
 */
#include "engine/storage/Json.h"

#include "engine/render/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

enum class Shade : std::int32_t { None = 0, Light = 1, Dark = 2 };
// This enum gets no JsonEnumRange, unlike Shade, so the tests also cover an enum field with no
// declared bounds.
enum class Loose : std::int32_t { A = 0 };

}  // namespace

// A specialization has to be declared in a namespace that encloses engine, which is why the
// unnamed namespace is closed before it and opened again after. Both bounds are inclusive, and
// they appear with the name in the error text: 3 gives "3 is not a Shade value (0 to 2)".
template <>
struct engine::JsonEnumRange<Shade> {
  static constexpr std::int64_t min = 0;
  static constexpr std::int64_t max = 2;
  static constexpr const char* name = "Shade";
};

namespace {

struct Leaf {
  std::int32_t count = 0;
  Shade shade = Shade::None;
  bool flag = false;
  // The order of this tuple is the order of the keys in the written text. A member left out of it
  // would be neither written nor read, so a new member needs an entry here too.
  static constexpr auto kFields =
      std::make_tuple(engine::Field("count", &Leaf::count), engine::Field("shade", &Leaf::shade),
                      engine::Field("flag", &Leaf::flag));
  bool operator==(const Leaf&) const = default;
};

// Holds one field of each supported kind, including nested records and lists. The defaults matter,
// because the failure tests compare against a fresh Root() to show that nothing was changed.
struct Root {
  std::string name = "root";
  std::int64_t big = 0;
  float ratio = 0.0f;
  double precise = 0.0;
  glm::vec3 position{0.0f};
  engine::Color tint{1.0f};
  Loose loose = Loose::A;
  std::vector<Leaf> leaves;
  std::vector<std::string> tags;
  static constexpr auto kFields = std::make_tuple(
      engine::Field("name", &Root::name), engine::Field("big", &Root::big),
      engine::Field("ratio", &Root::ratio), engine::Field("precise", &Root::precise),
      engine::Field("position", &Root::position), engine::Field("tint", &Root::tint),
      engine::Field("loose", &Root::loose), engine::Field("leaves", &Root::leaves),
      engine::Field("tags", &Root::tags));
  bool operator==(const Root&) const = default;
};

Root Sample() {
  Root root;
  root.name = "sample";
  // The lowest 64-bit value would lose digits if it went through a double, and 0.1f and 1.0 / 3.0
  // below have no exact binary form, so equality after a round trip proves something.
  root.big = std::numeric_limits<std::int64_t>::min();
  root.ratio = 0.1f;
  root.precise = 1.0 / 3.0;
  root.position = {1.5f, -2.0f, 0.3f};
  root.tint = {0.25f, 0.5f, 0.75f, 1.0f};
  root.leaves = {{3, Shade::Dark, true}, {-7, Shade::Light, false}};
  root.tags = {"a", "b"};
  return root;
}

TEST(JsonTest, CompactTextHasFieldsInDeclarationOrderAndNoWhiteSpace) {
  // Whole floats keep their ".0", enums are written as their integers, and vectors and colors
  // become objects with named keys. The float 0.1f is written as 0.1, not with the extra digits it
  // would show once widened to a double.
  EXPECT_EQ(
      engine::ToJsonText(Sample()),
      R"({"name":"sample","big":-9223372036854775808,"ratio":0.1,"precise":0.3333333333333333,)"
      R"("position":{"x":1.5,"y":-2.0,"z":0.3},"tint":{"r":0.25,"g":0.5,"b":0.75,"a":1.0},"loose":0,)"
      R"("leaves":[{"count":3,"shade":2,"flag":true},{"count":-7,"shade":1,"flag":false}],"tags":["a","b"]})");
}

TEST(JsonTest, PrettyTextIsIndentedAndReadsBackEqual) {
  std::string text = engine::ToJsonText(Sample(), true);
  EXPECT_NE(text.find("\n  \"name\": \"sample\""), std::string::npos) << text;
  Root back;
  engine::FromJsonText(text, back);
  EXPECT_EQ(back, Sample());
}

TEST(JsonTest, Int64KeepsItsFullRange) {
  // The middle value, 2147483648, is the first one that no longer fits in 32 signed bits.
  for (std::int64_t value : {std::numeric_limits<std::int64_t>::min(), std::int64_t{1} << 31,
                             std::numeric_limits<std::int64_t>::max()}) {
    Root root = Sample();
    root.big = value;
    Root back;
    engine::FromJsonText(engine::ToJsonText(root), back);
    EXPECT_EQ(back.big, value);
  }
}

struct BadCase {
  const char* text;
  const char* message;
};

TEST(JsonTest, ProblemsNameFileKeyPathAndWhatWasWrong) {
  // The integer rows sit one step outside the limits: 2147483648 and -2147483649 for count,
  // 9223372036854775808 for big. List positions in the paths count from 0.
  const BadCase cases[] = {
      {R"({"leaves":[{"count":1,"shade":0,"flag":true},{"count":"4","shade":0,"flag":true}]})",
       "levels/12.json: leaves[1].count: expected an integer, found a string"},
      {R"({"leaves":[{"count":2147483648,"shade":0,"flag":true}]})",
       "levels/12.json: leaves[0].count: integer 2147483648 is out of range (-2147483648 to "
       "2147483647)"},
      {R"({"leaves":[{"count":-2147483649,"shade":0,"flag":true}]})",
       "levels/12.json: leaves[0].count: integer -2147483649 is out of range (-2147483648 to "
       "2147483647)"},
      {R"({"big":9223372036854775808})",
       "levels/12.json: big: integer 9223372036854775808 is out of range (-9223372036854775808 to "
       "9223372036854775807)"},
      {R"({"leaves":[{"count":1.5,"shade":0,"flag":true}]})",
       "levels/12.json: leaves[0].count: expected an integer, found a number with a fraction"},
      {R"({"leaves":[{"count":1,"shade":3,"flag":true}]})",
       "levels/12.json: leaves[0].shade: 3 is not a Shade value (0 to 2)"},
      {R"({"leaves":[{"count":1,"shade":0,"flag":1}]})",
       "levels/12.json: leaves[0].flag: expected a boolean, found an integer"},
      {R"({"position":{"x":1,"y":"2","z":3}})",
       "levels/12.json: position.y: expected a number, found a string"},
      {R"({"ratio":1e300})", "levels/12.json: ratio: number 1e+300 is out of range for a float"},
      {R"({"tags":"a"})", "levels/12.json: tags: expected an array, found a string"},
      {R"({"tags":["a",null]})", "levels/12.json: tags[1]: expected a string, found null"},
      {R"([1,2])", "levels/12.json: expected an object, found an array"},
  };
  // The case texts hold only the keys they are about. With MissingKeys::Error, the absent ones
  // could be reported in place of the problem under test.
  engine::JsonReadOptions options{"levels/12.json", engine::MissingKeys::KeepDefault};
  for (const BadCase& c : cases) {
    Root root;
    engine::JsonReadResult result = engine::TryFromJsonText(c.text, root, options);
    EXPECT_EQ(result.error, c.message) << c.text;
    // Some cases fail after good values have been read, such as tags ["a",null], so this also
    // shows that no partial result reaches the record.
    EXPECT_EQ(root, Root()) << "a failed read must leave the record unchanged: " << c.text;
  }
}

// The parser itself refuses a number beyond a double; the error still names file and key path.
TEST(JsonTest, NumbersBeyondADoubleNameFileAndKeyPath) {
  // The parser stops before any field is matched, so in the third case the [] at tags[0], which is
  // not a string, goes unreported and the number at tags[2] is named. A bare number has no key
  // path, and its message goes straight from file to problem.
  const BadCase cases[] = {
      {R"({"ratio":1e400})",
       "levels/12.json: ratio: number overflow parsing '1e400' (beyond the range of a double)"},
      {R"({"name":"x","leaves":[{"count":1},{"shade":0,"count":-1e400}]})",
       "levels/12.json: leaves[1].count: number overflow parsing '-1e400' (beyond the range of a "
       "double)"},
      {R"({"tags":[[],{"a":[1,2]},1e999]})",
       "levels/12.json: tags[2]: number overflow parsing '1e999' (beyond the range of a double)"},
      {R"(1e400)",
       "levels/12.json: number overflow parsing '1e400' (beyond the range of a double)"},
  };
  engine::JsonReadOptions options{"levels/12.json", engine::MissingKeys::KeepDefault};
  for (const BadCase& c : cases) {
    Root root;
    EXPECT_EQ(engine::TryFromJsonText(c.text, root, options).error, c.message) << c.text;
  }
}

TEST(JsonTest, ExceptionCarriesItsParts) {
  Root root;
  try {
    engine::FromJsonText(R"({"leaves":[{"count":true}]})", root,
                         {"f.json", engine::MissingKeys::KeepDefault});
    FAIL() << "no error";
  } catch (const engine::JsonReadError& error) {
    EXPECT_EQ(error.file(), "f.json");
    EXPECT_EQ(error.path(), "leaves[0].count");
    EXPECT_EQ(error.problem(), "expected an integer, found a boolean");
  }
}

TEST(JsonTest, InvalidTextIsReportedWithTheFile) {
  Root root;
  auto result = engine::TryFromJsonText("{\"name\": ", root, {"bad.json"});
  ASSERT_FALSE(result.ok());
  // With a start position of 0, rfind only matches at the beginning, so this checks the prefix and
  // leaves the parser's own wording open.
  EXPECT_EQ(result.error.rfind("bad.json: not valid JSON: ", 0), 0u) << result.error;
}

TEST(JsonTest, MissingKeysAreAnErrorWhenStrictAndKeepDefaultsWhenLenient) {
  // The one leaf also lacks shade and flag, but fields are looked up in declaration order: name is
  // found, then big is missing and gets reported first.
  const char* text = R"({"name":"x","leaves":[{"count":5}],"unknown":{"deep":[1]}})";
  Root strict;
  EXPECT_EQ(engine::TryFromJsonText(text, strict, {"f.json", engine::MissingKeys::Error}).error,
            "f.json: big: missing key");
  std::string full = engine::ToJsonText(Sample());
  // Cuts out exactly the 9 characters of "y":-2.0, including the comma, so the text stays valid
  // JSON and only the key is missing.
  full.replace(full.find(R"("y":-2.0,)"), 9, "");
  EXPECT_EQ(engine::TryFromJsonText(full, strict, {"f.json", engine::MissingKeys::Error}).error,
            "f.json: position.y: missing key");
  EXPECT_EQ(strict, Root());

  Root lenient;
  // 42 differs from the member's default of 0, which shows that a missing key keeps the value the
  // record already holds. New list elements start from the defaults of Leaf instead.
  lenient.big = 42;
  ASSERT_TRUE(
      engine::TryFromJsonText(text, lenient, {"f.json", engine::MissingKeys::KeepDefault}).ok());
  EXPECT_EQ(lenient.name, "x");
  EXPECT_EQ(lenient.big, 42);
  ASSERT_EQ(lenient.leaves.size(), 1u);
  EXPECT_EQ(lenient.leaves[0], (Leaf{5, Shade::None, false}));
}

TEST(JsonTest, FloatsAreWrittenInTheFewestDigitsThatReadBackExactly) {
  // 3.4028235e38 is the largest float. 16777217 needs 25 bits, one more than a float has, so the
  // literal is already 16777216 before it is written.
  const float values[] = {0.1f, 1.0f / 3.0f, -123456.789f, 1e-20f, 3.4028235e38f, 16777217.0f};
  for (float value : values) {
    Root root;
    root.ratio = value;
    Root back;
    engine::FromJsonText(engine::ToJsonText(root), back, {"", engine::MissingKeys::KeepDefault});
    EXPECT_EQ(back.ratio, value);
  }
  EXPECT_EQ(engine::ToJson(0.3f).dump(), "0.3");
  Root root;
  // This is just past the largest float but far inside a double, so the refusal comes from the
  // float field and not from the parser.
  EXPECT_FALSE(engine::TryFromJsonText(R"({"ratio":3.4028236e38})", root,
                                       {"", engine::MissingKeys::KeepDefault}));
}

TEST(JsonTest, IntegersAreAcceptedByFloatFields) {
  Root root;
  ASSERT_TRUE(engine::TryFromJsonText(R"({"ratio":2,"position":{"x":1,"y":2,"z":3}})", root,
                                      {"", engine::MissingKeys::KeepDefault}));
  EXPECT_EQ(root.ratio, 2.0f);
  EXPECT_EQ(root.position, glm::vec3(1.0f, 2.0f, 3.0f));
}

// Wraps inner in depth arrays: Nested(2) gives [[1]].
std::string Nested(std::size_t depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Nesting past 64 levels is refused before anything is built, even under a key no field reads: a
// record otherwise sound with 20,000 levels under such a key exhausted the stack.
TEST(JsonTest, NestingPastTheDepthLimitIsRefusedNamingTheFile) {
  // The record's own object counts as a level, so 64 arrays inside it make 65, the smallest depth
  // refused.
  for (std::size_t depth : {64u, 20'000u}) {
    Root root;
    auto result = engine::TryFromJsonText("{\"notes\":" + Nested(depth) + ",\"name\":\"x\"}", root,
                                          {"deep.json", engine::MissingKeys::KeepDefault});
    ASSERT_FALSE(result.ok()) << depth;
    EXPECT_EQ(result.error.rfind("deep.json: refused: arrays and objects nest deeper than 64", 0),
              0u)
        << result.error;
  }
  // The record's object and 63 arrays inside it are read as usual.
  Root root;
  ASSERT_TRUE(engine::TryFromJsonText("{\"notes\":" + Nested(63) + ",\"name\":\"x\"}", root,
                                      {"deep.json", engine::MissingKeys::KeepDefault}));
  EXPECT_EQ(root.name, "x");
}

TEST(JsonTest, BracketsInsideStringsDoNotCountAsNesting) {
  Root root;
  // The text holds an escaped quote between the two runs of brackets. A depth scan that took it
  // for the end of the string would count the 200 braces after it and refuse the record.
  const std::string name = std::string(200, '[') + "\\\"{" + std::string(200, '{');
  ASSERT_TRUE(engine::TryFromJsonText("{\"name\":\"" + name + "\"}", root,
                                      {"", engine::MissingKeys::KeepDefault}));
  EXPECT_EQ(root.name, std::string(200, '[') + "\"{" + std::string(200, '{'));
}

TEST(JsonTest, TextLongerThanFourMebibytesIsRefusedBeforeParsing) {
  Root root;
  const std::string padded = "{\"name\":\"" + std::string(4 * 1024 * 1024, 'a') + "\"}";
  auto result =
      engine::TryFromJsonText(padded, root, {"big.json", engine::MissingKeys::KeepDefault});
  EXPECT_EQ(result.error, "big.json: refused: " + std::to_string(padded.size()) +
                              " bytes is above 4194304, the most a JSON text may hold");
  // The key, quotes and braces take 11 bytes, so this text is exactly 4194304 bytes long and is
  // accepted. The padded one above comes to 4194315.
  const std::string fits = "{\"name\":\"" + std::string(4 * 1024 * 1024 - 11, 'a') + "\"}";
  EXPECT_TRUE(engine::TryFromJsonText(fits, root, {"big.json", engine::MissingKeys::KeepDefault}));
}

}  // namespace
