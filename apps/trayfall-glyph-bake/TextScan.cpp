/*
 * Walks a text once and collects the codepoints a reader could see. For C++ source, Run looks at
 * the current position, picks the comment, quoted or plain case, and hands over to a helper that
 * leaves the position just after what it took. The position and the line number are shared by the
 * helpers, so newlines have to go through Advance to be counted. For a JSON table the parser finds
 * the texts, and only the decoding and the control character filter are repeated here.
 */
#include "apps/trayfall-glyph-bake/TextScan.h"

#include <algorithm>
#include <string>

#include "engine/draw/Utf8.h"
#include "engine/storage/JsonValue.h"

namespace glyph_bake {
namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  std::vector<ScannedChar> Run() {
    while (at_ < s_.size()) {
      const char c = s_[at_];
      if (StartsWith("//")) {
        // The newline itself is left in place; the next round of the loop passes it through
        // Advance, which counts it.
        SkipTo("\n", false);
      } else if (StartsWith("/*")) {
        SkipTo("*/", true);
      } else if (c == '\'') {
        SkipQuoted('\'');
      } else if (c == 'R' && Peek(1) == '"' && !IsIdentChar(Peek(-1))) {
        RawString();
      } else if (c == '"') {
        String();
      } else {
        Advance();
      }
    }
    // Moves the result out, so a Scanner is good for one Run.
    return std::move(out_);
  }

 private:
  char Peek(long offset) const {
    const long i = static_cast<long>(at_) + offset;
    return i >= 0 && static_cast<std::size_t>(i) < s_.size() ? s_[static_cast<std::size_t>(i)]
                                                             : '\0';
  }
  static bool IsIdentChar(char c) {
    // A prefix such as u8R"( still starts a raw string; fooR"( is an identifier and a string.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  bool StartsWith(std::string_view p) const { return s_.substr(at_, p.size()) == p; }
  void Advance() {
    if (s_[at_] == '\n') ++line_;
    ++at_;
  }
  void SkipTo(std::string_view end, bool consumeEnd) {
    while (at_ < s_.size() && !StartsWith(end)) Advance();
    if (consumeEnd) {
      for (std::size_t i = 0; i < end.size() && at_ < s_.size(); ++i) Advance();
    }
  }
  void SkipQuoted(char quote) {
    Advance();
    while (at_ < s_.size() && s_[at_] != quote && s_[at_] != '\n') {
      // Takes the backslash here and the character after it below, so an escaped quote does not
      // end the literal.
      if (s_[at_] == '\\') Advance();
      if (at_ < s_.size()) Advance();
    }
    if (at_ < s_.size() && s_[at_] == quote) Advance();
  }
  void Emit(char32_t cp, int line) {
    if (cp >= 0x20 && cp != 0x7F) out_.push_back({cp, line});
  }
  void String() {
    const int line = line_;
    Advance();
    while (at_ < s_.size() && s_[at_] != '"' && s_[at_] != '\n') {
      if (s_[at_] == '\\') {
        // Skipping both characters also carries the literal over a backslash at the end of a line,
        // with Advance still counting that line.
        Advance();
        if (at_ < s_.size()) Advance();
        continue;
      }
      Emit(engine::draw::NextCodepoint(s_, at_), line);
    }
    if (at_ < s_.size() && s_[at_] == '"') Advance();
  }
  void RawString() {
    const int line = line_;
    at_ += 2;
    const std::size_t open = s_.find('(', at_);
    if (open == std::string_view::npos) return;
    // The text between the quote and the parenthesis belongs to the end mark: R"x(a)x" closes at
    // )x", so a plain )" inside it does not end it.
    const std::string close = ")" + std::string(s_.substr(at_, open - at_)) + "\"";
    at_ = open + 1;
    while (at_ < s_.size() && !StartsWith(close)) {
      if (s_[at_] == '\n') {
        Advance();
        continue;
      }
      Emit(engine::draw::NextCodepoint(s_, at_), line);
    }
    at_ = std::min(s_.size(), at_ + close.size());
  }

  std::string_view s_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::vector<ScannedChar> out_;
};

}  // namespace

std::vector<ScannedChar> ScanStringLiterals(std::string_view source) {
  return Scanner(source).Run();
}

std::vector<TableChar> ScanStringTable(std::string_view json, std::string* problem) {
  std::vector<TableChar> out;
  engine::Json table;
  try {
    table = engine::Json::parse(json);
  } catch (const engine::Json::parse_error&) {
  }
  if (!table.is_object()) {
    *problem = "expected a string table: an object of key to text";
    return out;
  }
  for (const auto& [key, value] : table.items()) {
    if (!value.is_string()) {
      *problem = key + ": expected a string, found " + value.type_name();
      // One bad value refuses the whole table: the characters gathered from earlier keys are
      // dropped.
      return {};
    }
    const std::string& text = value.get_ref<const std::string&>();
    for (std::size_t at = 0; at < text.size();) {
      const char32_t cp = engine::draw::NextCodepoint(text, at);
      if (cp >= 0x20 && cp != 0x7F) out.push_back({cp, key});
    }
  }
  return out;
}

}  // namespace glyph_bake
