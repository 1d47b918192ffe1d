#pragma once
// UTF-8 checking shared by the JSON reader and writer.

#include <cstddef>
#include <string_view>

namespace engine::json_detail {

// The length of the UTF-8 sequence starting at text[i], or 0 when it is not one; `bad` is then the
// index of the byte that broke it (text.size() when the text ends inside the sequence).
inline std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, std::size_t& bad) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    bad = i;
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) {
      bad = text.size();
      return 0;
    }
    const unsigned char c = byte(i + k);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
      bad = i + k;
      return 0;
    }
  }
  return length;
}

}  // namespace engine::json_detail
