/*
 * Tests the Json value type directly, without records: parsing text, writing it with dump(), and
 * building and changing values in code. Most tests run a table of input and expected output
 * through parse and dump. Refused text raises Json::parse_error, whose kind separates bad syntax,
 * excessive nesting and numbers too large for a double; misuse of a value raises Json::type_error.
 */
#include "engine/storage/JsonValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using engine::Json;

struct TextCase {
  const char* in;
  const char* out;
};

// Each text is parsed and written compactly; the written text reads back as the same value. The
// doubles are written in the digits the stored files and tool outputs were written with, which is
// not always the shortest form (251.41113000000001).
TEST(JsonValueTest, NumbersAreReadExactlyAndWrittenAsBefore) {
  // Without a point or exponent a number stays an integer while it fits 64 bits, so -0 loses its
  // sign and -0.0 keeps it. 18446744073709551615 is the largest unsigned value; one more becomes a
  // double. Exponents appear from 1e15 upwards and at 0.00001. Too small a number, 1e-400, reads
  // as 0.0 and is not refused as 1e400 is.
  const TextCase cases[] = {
      {"0", "0"},
      {"-0", "0"},
      {"-0.0", "-0.0"},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"18446744073709551615", "18446744073709551615"},
      {"-9223372036854775809", "-9.223372036854776e+18"},
      {"18446744073709551616", "1.8446744073709552e+19"},
      {"3.0", "3.0"},
      {"1E5", "100000.0"},
      {"2e-2", "0.02"},
      {"0.0001", "0.0001"},
      {"0.00001", "1e-05"},
      {"1e14", "100000000000000.0"},
      {"1e15", "1e+15"},
      {"123456789012345.6", "123456789012345.6"},
      {"1.5e300", "1.5e+300"},
      {"1e-400", "0.0"},
      {"5e-324", "5e-324"},
      {"1.7976931348623157e308", "1.7976931348623157e+308"},
      {"0.1", "0.1"},
      {"0.3333333333333333", "0.3333333333333333"},
      {"251.41113", "251.41113000000001"},
      {"-84.12256", "-84.12255999999999"},
      {"100000000000000000000000", "9.999999999999999e+22"},
  };
  for (const TextCase& c : cases) {
    const Json value = Json::parse(c.in);
    EXPECT_EQ(value.dump(), c.out) << c.in;
    // Compares values and not texts, so the longer spelling 251.41113000000001 passes as long as
    // it names the same double as 251.41113.
    EXPECT_EQ(Json::parse(value.dump()), value) << c.in;
  }
  EXPECT_TRUE(Json::parse("18446744073709551615").is_number_unsigned());
  EXPECT_EQ(Json::parse("-9223372036854775808").get<std::int64_t>(),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_TRUE(Json::parse("1e2").is_number_float());
  // JSON has no spelling for infinity, so it is written as null and would not read back as a
  // number.
  EXPECT_EQ(Json(std::numeric_limits<double>::infinity()).dump(), "null");
}

TEST(JsonValueTest, StringsAreUnescapedOnReadingAndEscapedOnWriting) {
  // Only escapes that are needed survive writing: \/ loses its backslash and 0x7F goes out as a
  // raw byte, while control characters stay escaped, with lower-case hex. The pair d83d de00 joins
  // into U+1F600, written as the four bytes F0 9F 98 80.
  const TextCase cases[] = {
      {R"("q\"b\\s\/")", R"("q\"b\\s/")"},
      {R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
      {R"("\u0000\u001F\u007f")", "\"\\u0000\\u001f\x7f\""},
      {R"("\u00e9\u4E2D")", "\"\xC3\xA9\xE4\xB8\xAD\""},
      {R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},
      {"\"h\xC3\xA9llo \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\"",
       "\"h\xC3\xA9llo \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Json::parse(c.in).dump(), c.out) << c.in;
  EXPECT_EQ(Json::parse(R"("\ud83d\ude00")").get<std::string>(), "\xF0\x9F\x98\x80");
}

// Text that is not UTF-8 cannot be written strictly; the store writes it with each bad sequence
// replaced (a sequence cut short by a byte that may start the next one keeps that byte).
TEST(JsonValueTest, StringsThatAreNotUtf8AreRefusedOrReplacedOnWriting) {
  // E2 82 is cut short by A, so the two bytes become one replacement and A is kept. ED A0 80 would
  // encode a surrogate, and each of its three bytes is replaced. The literals are split because a
  // hex escape would otherwise swallow a following letter such as b.
  const TextCase cases[] = {
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"\xE2\x82"
       "A",
       "\"\xEF\xBF\xBD"
       "A\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"end\xC3", "\"end\xEF\xBF\xBD\""},
  };
  for (const TextCase& c : cases) {
    // Building the value from bad bytes succeeds; the check comes only when it is written.
    const Json text = c.in;
    EXPECT_THROW(text.dump(), Json::type_error) << c.in;
    EXPECT_EQ(text.dump(-1, ' ', false, Json::error_handler_t::replace), c.out) << c.in;
  }
}

TEST(JsonValueTest, ObjectsKeepTheirOrderAndPrettyTextIsIndented) {
  Json json = Json::parse(R"({"z":1,"a":{"k":[1,2,{}],"e":[]},"m":"x","z":3})");
  // A key given twice keeps its first place and its last value.
  EXPECT_EQ(json.dump(), R"({"z":3,"a":{"k":[1,2,{}],"e":[]},"m":"x"})");
  EXPECT_EQ(json.dump(2),
            "{\n"
            "  \"z\": 3,\n"
            "  \"a\": {\n"
            "    \"k\": [\n"
            "      1,\n"
            "      2,\n"
            "      {}\n"
            "    ],\n"
            "    \"e\": []\n"
            "  },\n"
            "  \"m\": \"x\"\n"
            "}");
  // Assigning to an absent key appends it, so with "a" erased the order ends as z, m, b. erase
  // returns how many members it removed, and 0 for a key already gone.
  json["b"] = true;
  EXPECT_EQ(json.erase("a"), 1u);
  EXPECT_EQ(json.erase("a"), 0u);
  std::string keys;
  for (const auto& [key, value] : json.items()) keys += key;
  EXPECT_EQ(keys, "zmb");
  // Equal whatever the order of keys; numbers by value.
  EXPECT_EQ(Json::parse(R"({"m":"x","b":true,"z":3.0})"), json);
  EXPECT_NE(Json::parse(R"({"m":"x","b":true,"z":3.5})"), json);
}

TEST(JsonValueTest, ListsOfKeyValuePairsBuildObjectsAndOtherListsArrays) {
  // A braced list becomes an object only when each element is a pair that starts with a string. In
  // the second list {4, 5} and "six" break that, so even {"level", 3} turns into a plain array.
  const Json object = {{"level", 3}, {"boards", Json::array({1, "two"})}, {"ok", nullptr}};
  EXPECT_EQ(object.dump(), R"({"level":3,"boards":[1,"two"],"ok":null})");
  const Json array = {{"level", 3}, {4, 5}, "six"};
  EXPECT_EQ(array.dump(), R"([["level",3],[4,5],"six"])");
  EXPECT_EQ(object.value("level", 0), 3);
  EXPECT_EQ(object.value("missing", "none"), "none");
  // The fallback stands in for a missing key only. A member that is there with another type
  // throws, and so does an index past the end below.
  EXPECT_THROW(object.value("boards", 0), Json::type_error);
  EXPECT_THROW(object.at("missing"), Json::type_error);
  EXPECT_THROW(object["boards"].at(2), Json::type_error);
}

// The message is the full error text in the syntax test, but the expected key path in the test of
// numbers beyond a double.
struct ErrorCase {
  const char* text;
  const char* message;
};

TEST(JsonValueTest, TextThatIsNotJsonIsRefusedWithLineAndColumn) {
  const ErrorCase cases[] = {
      {"", "line 1, column 1: expected a value, found the end of the text"},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}",
       "line 3, column 7: expected ':' after the member's key, found '2'"},
      {"[1,\n2,]", "line 2, column 3: expected a value, found ']'"},
      {"[1 2]", "line 1, column 4: expected ',' or ']' after the element, found '2'"},
      {R"({"a":1,})", "line 1, column 8: expected a string as the member's key, found '}'"},
      {"01", "line 1, column 2: expected the end of the text after the value, found '1'"},
      {"1.",
       "line 1, column 3: expected a digit after the decimal point, found the end of the text"},
      {"-x", "line 1, column 2: expected a digit after '-', found 'x'"},
      {"tru", "line 1, column 4: expected 'true', found the end of the text"},
      {"\"a\nb\"",
       "line 1, column 3: a control character must be escaped in a string, found byte 0x0A"},
      {"\"\xC3(\"", "line 1, column 3: the string is not UTF-8, found '('"},
      // A bad byte is quoted as the text held it, for the message's reader to escape.
      {"\"\xFF\"", "line 1, column 2: the string is not UTF-8, found '\xFF'"},
      {R"("\ud800x")",
       R"(line 1, column 2: a high surrogate \uD800 must be followed by a low one)"},
      {R"("\udc00")", R"(line 1, column 2: a low surrogate \uDC00 must follow a high one)"},
      {R"("\u12G4")", R"(line 1, column 6: expected four hex digits after '\u', found 'G')"},
      {R"("\x")", R"(line 1, column 3: expected one of " \ / b f n r t u after '\', found 'x')"},
      {"\"abc", "line 1, column 5: expected '\"' to close the string, found the end of the text"},
  };
  for (const ErrorCase& c : cases) {
    try {
      Json::parse(c.text);
      // ADD_FAILURE records the failure and carries on, so one wrongly accepted text does not hide
      // the cases after it.
      ADD_FAILURE() << "parsed: " << c.text;
    } catch (const Json::parse_error& error) {
      EXPECT_EQ(error.kind(), Json::parse_error::Kind::Syntax) << c.text;
      EXPECT_STREQ(error.what(), c.message) << c.text;
    }
  }
}

TEST(JsonValueTest, NestingIsLimitedSoHostileTextCannotExhaustTheStack) {
  const auto nested = [](std::size_t depth, const char* open, const char* close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
  };
  // 64 levels are still allowed, and their opening and closing brackets make 128 characters.
  EXPECT_EQ(Json::parse(nested(64, "[", "]")).dump().size(), 128u);
  for (const std::string& text :
       {nested(65, "[", "]"), nested(65, "{\"a\":", "}"), nested(100000, "[", "")}) {
    try {
      Json::parse(text);
      ADD_FAILURE() << "parsed " << text.size() << " bytes";
    } catch (const Json::parse_error& error) {
      EXPECT_EQ(error.kind(), Json::parse_error::Kind::TooDeep);
      // byte() is the offset from 0 of the bracket that opens level 65. With one byte per level
      // that is 64, and with the five bytes of {"a": per level it is 320. The unclosed run of
      // 100000 stops at 64 too, so the rest is not read.
      EXPECT_EQ(error.byte(), text[0] == '[' ? 64u : 64u * 5u);
    }
  }
}

TEST(JsonValueTest, NumbersBeyondADoubleAreRefusedWithTheirPlace) {
  // The path is empty for a number at the top level. In the last row the key "a" comes twice, and
  // the path counts inside the second list, where 4e500 has index 1.
  const ErrorCase cases[] = {
      {"1e400", ""},
      {R"({"a":[0,{"b":-1e999}]})", "a[1].b"},
      {R"({"a":1,"b":2,"a":[3,4e500]})", "a[1]"},
  };
  for (const ErrorCase& c : cases) {
    try {
      Json::parse(c.text);
      ADD_FAILURE() << "parsed: " << c.text;
    } catch (const Json::parse_error& error) {
      EXPECT_EQ(error.kind(), Json::parse_error::Kind::NumberOutOfRange) << c.text;
      EXPECT_EQ(error.path(), c.message) << c.text;
    }
  }
}

}  // namespace
