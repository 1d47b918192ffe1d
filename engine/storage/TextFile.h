#pragma once
// Whole files in and out, through the C library rather than iostreams: the web build leaves the
// whole iostream and locale machinery out of its download when nothing uses it. The web game reads
// its files from the table built into it instead (EmbeddedFiles.h), and writes none.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The file's bytes; nothing when it cannot be opened or read to the end.
std::optional<std::string> ReadTextFile(const std::string& path);
// Replaces the file with `bytes`. False when it cannot be opened or fully written.
bool WriteTextFile(const std::string& path, std::string_view bytes);
// The names of the regular files directly in folder `dir`, sorted. Nothing, with `error` saying
// why, when the folder cannot be listed (it does not exist, say).
std::optional<std::vector<std::string>> ListFolderFiles(const std::string& dir, std::string& error);

}  // namespace engine
