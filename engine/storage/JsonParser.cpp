// Json::parse: a recursive descent over the text, building values in place. Nesting is bounded by
// Json::kMaxDepth, so hostile text cannot exhaust the stack.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/storage/JsonUtf8.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/NumberText.h"

namespace engine {
namespace {

// The methods share one cursor, at_: Hex4 aside, a method that reads a construct is entered with
// at_ at or before its first byte and leaves it just past the last. Failures throw, so no caller
// has a result to check. depth_, open_ and openKey_ record the containers still being filled, for
// the depth limit and for the key path in an out-of-range number's error.
class Parser {
 public:
  // Only a view is kept, so the caller's text must outlive the parser.
  explicit Parser(std::string_view text) : text_(text) {}

  Json Document() {
    // The mark still counts in reported positions: an error on the first character after it is
    // given as column 4.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;  // a byte order mark is skipped
    Json json;
    Value(json);
    SkipSpace();
    if (at_ < text_.size()) Fail("expected the end of the text after the value, found " + Found());
    return json;
  }

 private:
  void SkipSpace() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
      ++at_;
    }
  }

  std::string Found() const {
    if (at_ >= text_.size()) return "the end of the text";
    // A byte that is not UTF-8 is quoted as it is, as the text held it: whoever shows the message
    // escapes it (the simulator's JSON lines write it as \xff).
    const unsigned char c = static_cast<unsigned char>(text_[at_]);
    if (c < 0x20 || c == 0x7F) {
      return "byte 0x" + HexDigits(c, 2);
    }
    return std::string("'") + static_cast<char>(c) + "'";
  }

  [[noreturn]] void Fail(const std::string& problem) const { FailAt(at_, problem); }

  [[noreturn]] void FailAt(std::size_t at, const std::string& problem) const {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    throw JsonParseError(JsonParseError::Kind::Syntax,
                         "line " + std::to_string(line) + ", column " +
                             std::to_string(at - lineStart + 1) + ": " + problem,
                         at, {});
  }

  // `out` must come in as a default-constructed Json, because the null case assigns nothing.
  // Document, Object and Array each pass a fresh one.
  void Value(Json& out) {
    SkipSpace();
    if (at_ >= text_.size()) Fail("expected a value, found the end of the text");
    switch (text_[at_]) {
      case '{':
        Object(out);
        return;
      case '[':
        Array(out);
        return;
      case '"':
        out = String();
        return;
      case 't':
        Literal("true");
        out = true;
        return;
      case 'f':
        Literal("false");
        out = false;
        return;
      case 'n':
        Literal("null");
        return;
      default:
        if (text_[at_] == '-' || (text_[at_] >= '0' && text_[at_] <= '9')) {
          Number(out);
          return;
        }
        Fail("expected a value, found " + Found());
    }
  }

  void Literal(std::string_view word) {
    // On a mismatch the cursor moves to the first differing byte, so "trxe" is reported at the x.
    // What follows a matching word is not looked at here: in "truex" the x is left for the caller
    // to refuse.
    if (text_.substr(at_, word.size()) != word) {
      std::size_t matched = 0;
      while (matched < word.size() && at_ + matched < text_.size() &&
             text_[at_ + matched] == word[matched])
        ++matched;
      at_ += matched;
      Fail("expected '" + std::string(word) + "', found " + Found());
    }
    at_ += word.size();
  }

  void Open(Json& container) {
    // The check comes before the push, which keeps depth_ within the fixed arrays. Each normal
    // exit of Object and Array takes the level off again; a throw ends the whole parse, so no
    // unwinding of depth_ is needed.
    if (depth_ >= Json::kMaxDepth) {
      throw JsonParseError(JsonParseError::Kind::TooDeep,
                           "arrays and objects nest deeper than " +
                               std::to_string(Json::kMaxDepth) + " levels (at byte " +
                               std::to_string(at_ + 1) + ")",
                           at_, {});
    }
    // The pointer holds while the level is open: the parent's vector gains no element until this
    // container has been read.
    open_[depth_++] = &container;
    ++at_;
  }

  void Object(Json& out) {
    out = Json::object();
    Open(out);
    Json::Object& members = out.MutableObject();
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      --depth_;
      return;
    }
    while (true) {
      // After a ',' the loop comes back here and insists on a quote, so a trailing comma as in
      // {"a":1,} fails at the brace.
      SkipSpace();
      if (at_ >= text_.size() || text_[at_] != '"')
        Fail("expected a string as the member's key, found " + Found());
      std::string key = String();
      SkipSpace();
      if (at_ >= text_.size() || text_[at_] != ':')
        Fail("expected ':' after the member's key, found " + Found());
      ++at_;
      // A key given twice keeps its first place and its last value.
      Json* target = const_cast<Json*>(out.Find(key));
      // The old value must be reset before the new one is read. For {"a":1,"a":null} the null case
      // of Value writes nothing, and the 1 would otherwise remain.
      if (target) {
        *target = Json();
        // Open has already raised depth_, so this object's own slot is depth_ - 1.
        openKey_[depth_ - 1] = target;
      } else {
        members.push_back({std::move(key), Json()});
        target = &members.back().second;
        // This clears a pointer left by an earlier repeated key, in this object or in a previous
        // one at the same depth.
        openKey_[depth_ - 1] = nullptr;
      }
      Value(*target);
      if (!MoreAfter('}', "member")) break;
    }
    --depth_;
  }

  // After a member or an element: true past a ',' (another follows), false past `close`.
  bool MoreAfter(char close, const char* what) {
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == ',') {
      ++at_;
      return true;
    }
    if (at_ < text_.size() && text_[at_] == close) {
      ++at_;
      return false;
    }
    Fail(std::string("expected ',' or '") + close + "' after the " + what + ", found " + Found());
  }

  void Array(Json& out) {
    out = Json::array();
    Open(out);
    Json::Array& elements = out.MutableArray();
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      --depth_;
      return;
    }
    while (true) {
      // The element is added before it is read, so OpenPath can take size() - 1 as the index in
      // progress, and Value fills it where it stays.
      elements.emplace_back();
      Value(elements.back());
      if (!MoreAfter(']', "element")) break;
    }
    --depth_;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The four hex digits after "\u" at at_ (which points at the backslash).
  unsigned Hex4() {
    unsigned code = 0;
    for (std::size_t k = 2; k < 6; ++k) {
      // Running out of text counts as a bad digit. On failure at_ moves to the offending place for
      // the message; on success it stays at the backslash, and Escape steps over the six bytes.
      const int digit = at_ + k < text_.size() ? HexDigit(text_[at_ + k]) : -1;
      if (digit < 0) {
        at_ += k;
        Fail("expected four hex digits after '\\u', found " + Found());
      }
      code = code * 16 + static_cast<unsigned>(digit);
    }
    return code;
  }

  static void AppendUtf8(std::string& out, unsigned code) {
    // Escape rejects lone surrogates before calling this, so they are not checked for here. U+00E9
    // takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // A string starting at the quote at at_; leaves at_ after the closing quote.
  std::string String() {
    ++at_;
    std::string out;
    while (true) {
      // The plain run up to the next quote, backslash, control or non-ASCII byte is copied whole.
      std::size_t run = at_;
      while (run < text_.size()) {
        const unsigned char c = static_cast<unsigned char>(text_[run]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++run;
      }
      out.append(text_.data() + at_, run - at_);
      at_ = run;
      if (at_ >= text_.size()) Fail("expected '\"' to close the string, found the end of the text");
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return out;
      }
      if (c < 0x20) {
        Fail("a control character must be escaped in a string, found " + Found());
      }
      if (c >= 0x80) {
        std::size_t bad = 0;
        const std::size_t length = json_detail::Utf8SequenceAt(text_, at_, bad);
        if (length == 0) {
          // The error points at the byte that broke the sequence, not at its lead byte; if the
          // text ended inside the sequence, it points at the end.
          at_ = bad < text_.size() ? bad : text_.size();
          Fail("the string is not UTF-8, found " + Found());
        }
        out.append(text_.data() + at_, length);
        at_ += length;
        continue;
      }
      Escape(out);
    }
  }

  void Escape(std::string& out) {
    if (at_ + 1 >= text_.size()) {
      ++at_;
      Fail("expected an escape after '\\', found the end of the text");
    }
    const char e = text_[at_ + 1];
    // The two strings run in parallel: the index of the letter in kFrom picks its byte in kTo. A
    // NUL is kept out because strchr would match it against the terminator of kFrom and accept it
    // as an escape.
    const char* const kFrom = "\"\\/bfnrt";
    const char* const kTo = "\"\\/\b\f\n\r\t";
    if (const char* found = e != '\0' ? std::strchr(kFrom, e) : nullptr) {
      out += kTo[found - kFrom];
      at_ += 2;
      return;
    }
    if (e != 'u') {
      ++at_;
      Fail("expected one of \" \\ / b f n r t u after '\\', found " + Found());
    }
    // Surrogate errors are reported at the first backslash of the pair, although at_ has moved on
    // by then.
    const std::size_t start = at_;
    unsigned code = Hex4();
    at_ += 6;
    if (code >= 0xDC00 && code <= 0xDFFF) {
      FailAt(start, "a low surrogate \\u" + HexText(code) + " must follow a high one");
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (at_ + 1 >= text_.size() || text_[at_] != '\\' || text_[at_ + 1] != 'u') {
        FailAt(start, "a high surrogate \\u" + HexText(code) + " must be followed by a low one");
      }
      const unsigned low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) {
        FailAt(start, "a high surrogate \\u" + HexText(code) + " must be followed by a low one");
      }
      at_ += 6;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
  }

  static std::string HexText(unsigned code) { return HexDigits(code, 4); }

  void Digits(const char* what) {
    if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9')
      Fail(std::string("expected a digit ") + what + ", found " + Found());
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
  }

  // The token is first scanned by the JSON grammar, then converted as a whole, so the converters
  // never meet a form that JSON forbids.
  void Number(Json& out) {
    const std::size_t start = at_;
    if (text_[at_] == '-') ++at_;
    // A leading zero stands alone: in "012" the number ends after the 0, and the caller then
    // refuses the 1.
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else {
      Digits(text_[start] == '-' ? "after '-'" : "");
    }
    // The spelling decides, not the value: 1.0 and 1e3 are whole but are stored as doubles.
    bool integral = true;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      Digits("after the decimal point");
      integral = false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      Digits("in the exponent");
      integral = false;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    // Negative tokens are tried as int64 and the rest as uint64, so the full range of both is
    // exact. 18446744073709551615 still fits; one more makes from_chars report an error, and the
    // token falls through to the double.
    if (integral) {
      if (*first == '-') {
        std::int64_t value = 0;
        auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc() && result.ptr == last) {
          out = value;
          return;
        }
      } else {
        std::uint64_t value = 0;
        auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc() && result.ptr == last) {
          out = value;
          return;
        }
      }
      // Beyond 64 bits: read as a double, as a fraction would be.
    }
    const std::string token(first, last);
    // The token is a JSON number, which ParseDecimal always reads.
    const double value = *ParseDecimal(token);
    if (!std::isfinite(value)) {
      throw JsonParseError(JsonParseError::Kind::NumberOutOfRange,
                           "number overflow parsing '" + token + "'", start, OpenPath());
    }
    out = value;
  }

  // The key path of the value being read, in the record readers' form ("leaves[1].count").
  std::string OpenPath() const {
    std::string path;
    // For {"leaves":[0,{"count":1e999}]} the three open levels add "leaves", then "[1]" from an
    // array of two, then ".count". An empty key adds nothing, not even a dot.
    for (int level = 0; level < depth_; ++level) {
      const Json& container = *open_[level];
      if (container.is_array()) {
        path += "[" + std::to_string(container.size() - 1) + "]";
        continue;
      }
      const std::string* key = nullptr;
      // A repeated key is not the last member, so its member is found by comparing addresses.
      if (const Json* repeated = openKey_[level]) {
        for (const JsonMember& member : container.items()) {
          if (&member.second == repeated) key = &member.first;
        }
      } else if (container.size() > 0) {
        key = &container.items().back().first;
      }
      if (key && !key->empty()) path += (path.empty() ? "" : ".") + *key;
    }
    return path;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
  // Only the first depth_ entries are current; those beyond are left over from containers already
  // closed.
  const Json* open_[Json::kMaxDepth] = {};
  // Per open object: the member being read when its key was given before, else null (the last).
  const Json* openKey_[Json::kMaxDepth] = {};
};

}  // namespace

Json Json::parse(std::string_view text) { return Parser(text).Document(); }

}  // namespace engine
