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

// The parts of a path with '/' between folders, read as std::filesystem::path reads them, without
// its path parser (which the web build would otherwise carry for these few uses).
// The last part: "" when the path ends with '/'.
std::string_view PathFileName(std::string_view path);
// The last part's last extension with its dot (".json"); none for ".", "..", or a name whose only
// dot is its first character (".json").
std::string_view PathExtension(std::string_view path);
// The last part without its extension.
std::string_view PathStem(std::string_view path);
// The path without its last part and the slashes before it; the root ("/") stays.
std::string_view PathParent(std::string_view path);
// `name` inside folder `dir`: one '/' between them unless `dir` is empty or ends with one; an
// absolute `name` as it is.
std::string JoinPath(std::string_view dir, std::string_view name);

}  // namespace engine
