#pragma once
// Whole files in and out, through the C library rather than iostreams: the web build leaves the
// whole iostream and locale machinery out of its download when nothing uses it.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes; nothing when it cannot be opened or read to the end.
std::optional<std::string> ReadTextFile(const std::string& path);
// Replaces the file with `bytes`. False when it cannot be opened or fully written.
bool WriteTextFile(const std::string& path, std::string_view bytes);

}  // namespace engine
