// The glyph baker's scan of the game's sources, which decides what goes into the atlas.

#include "apps/trayfall-glyph-bake/TextScan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Joins the code points in the order the scan gives them, so a missing, extra or misplaced
// character fails the comparison.
std::u32string Scanned(std::string_view source) {
  std::u32string out;
  for (const auto& c : glyph_bake::ScanStringLiterals(source)) out += c.codepoint;
  return out;
}

// In the Escapes case the raw literal hands the scanner real backslashes: the escaped quote
// neither ends the string nor counts, and only a, b and c remain. In RawString a quote inside the
// x delimiters is ordinary text.
TEST(TextScanTest, OnlyStringLiteralsCountAndEscapesStandForNothing) {
  struct Case {
    const char* name;
    const char* source;
    std::u32string found;
  };
  const Case cases[] = {
      {"Plain", R"(x = "关卡 ";)", U"关卡 "},
      {"LineComment", "// \"注释\"\ny = \"a\";", U"a"},
      {"BlockComment", "/* \"注\n释\" */ \"b\"", U"b"},
      {"CharLiteralQuote", "c = '\"'; d = \"e\";", U"e"},
      {"Escapes", R"("a\"b\n\\c")", U"abc"},
      {"RawString", "R\"x(过\"关)x\" \"!\"", U"过\"关!"},
      {"Utf8Prefix", "u8\"！\"", U"！"},
      {"UnclosedAtLineEnd", "\"ab\nc", U"ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(Scanned(c.source), c.found) << c.name;
}

TEST(TextScanTest, EachCharacterCarriesTheLineItsLiteralStartsOn) {
  const auto found = glyph_bake::ScanStringLiterals("a\n/* x\n */ \"过\"\n\"关\"");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].line, 3);
  EXPECT_EQ(found[1].line, 4);
}

}  // namespace
