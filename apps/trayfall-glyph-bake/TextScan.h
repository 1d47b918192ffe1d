#pragma once
// Finds the characters a program's string literals can show, so the glyph baker bakes exactly
// those. Comments and character literals are skipped; escape sequences count as nothing (they
// stand for control characters or ASCII, which the baker always includes).

#include <string>
#include <string_view>
#include <vector>

namespace glyph_bake {

struct ScannedChar {
  char32_t codepoint;
  int line;  // 1-based line of the source where the literal holding it starts
};

// Every character inside the string literals of one C++ source, in order, repeats included.
std::vector<ScannedChar> ScanStringLiterals(std::string_view source);

struct TableChar {
  char32_t codepoint;
  std::string key;  // the key whose text holds it
};

// Every character of the texts of a string table (a JSON object of key to text), repeats
// included. Sets `problem` (and returns nothing) for a file that is no such object.
std::vector<TableChar> ScanStringTable(std::string_view json, std::string* problem);

}  // namespace glyph_bake
