#pragma once
// UTF-8 decoding for the interface's texts and the glyph baker. A malformed sequence decodes as
// one U+FFFD per bad byte, so a broken string shows visibly wrong rather than reading past its end.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::draw {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at `at` and moves `at` past it. `at` must be below text.size().
inline char32_t NextCodepoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++at;
    return kReplacementChar;
  }
  if (at + static_cast<std::size_t>(extra) >= text.size()) {
    ++at;
    return kReplacementChar;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char c = byte(at + static_cast<std::size_t>(i));
    if ((c & 0xC0) != 0x80) {
      ++at;
      return kReplacementChar;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  at += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// The UTF-8 bytes of one code point.
inline std::string EncodeUtf8(char32_t cp) {
  std::string s;
  const auto put = [&](unsigned v) { s += static_cast<char>(v); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
  return s;
}

}  // namespace engine::draw
