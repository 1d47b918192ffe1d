#pragma once
// Pictures the level tool writes, as PNG: RGB with no metadata (no time, no text), each row
// filtered the way that packs it smallest and the whole deflated at zlib's best level, so the
// same pixels always give the same, small file (the contact sheet of every level is checked
// into the repository).

#include <cstdint>
#include <string>
#include <vector>

namespace level_tool {

// `rgba` is width * height * 4 bytes, top row first; alpha is dropped. False when the file cannot
// be written.
bool WriteRgbPng(const std::string& path, int width, int height,
                 const std::vector<std::uint8_t>& rgba);

}  // namespace level_tool
