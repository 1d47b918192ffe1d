/*
 * Splits and joins '/'-separated paths as plain text, and reads, writes and lists files through
 * one of two builds of the same three functions. With TRAYFALL_EMBEDDED_FILES defined, reads and
 * listings come from the linked table and writes are refused; otherwise they go to the disk. The
 * splitting functions build on PathFileName and return views into the caller's text, so that text
 * must outlive them.
 */
#include "engine/storage/TextFile.h"

#include <algorithm>

#ifdef TRAYFALL_EMBEDDED_FILES
#include "engine/storage/EmbeddedFiles.h"
#else
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#endif

namespace engine {

std::string_view PathFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view PathExtension(std::string_view path) {
  const std::string_view name = PathFileName(path);
  if (name == "." || name == "..") return {};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot);
}

std::string_view PathStem(std::string_view path) {
  const std::string_view name = PathFileName(path);
  // The extension is a suffix of the name, so cutting its length leaves the stem: "a/b.tar.gz"
  // gives "b.tar", and ".json" stays whole.
  return name.substr(0, name.size() - PathExtension(name).size());
}

std::string_view PathParent(std::string_view path) {
  // For "a//b.txt" end starts at 3 and drops to 1, giving "a"; stopping at 1 keeps the "/" of
  // "/b".
  std::size_t end = path.size() - PathFileName(path).size();
  while (end > 1 && path[end - 1] == '/') --end;
  return path.substr(0, end);
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  if (!name.empty() && name.front() == '/') return std::string(name);
  std::string out(dir);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

#ifdef TRAYFALL_EMBEDDED_FILES

std::optional<std::string> ReadTextFile(const std::string& path) {
  const EmbeddedFile* file = LinkedEmbeddedFiles().Find(path);
  if (!file) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(file->bytes), file->size);
}

bool WriteTextFile(const std::string&, std::string_view) { return false; }

std::optional<std::vector<std::string>> ListFolderFiles(const std::string& dir,
                                                        std::string& error) {
  auto names = LinkedEmbeddedFiles().NamesIn(dir);
  if (!names) error = "no such folder among the built-in files";
  return names;
}

#else

namespace {

struct FileCloser {
  // unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::string text;
  char buffer[16384];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
  // fread returns 0 both at the end and on an error; only ferror tells a partial read from a whole
  // one.
  if (std::ferror(file.get())) return std::nullopt;
  return text;
}

bool WriteTextFile(const std::string& path, std::string_view bytes) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // fclose flushes: a failure there (disk full) is a failed write too.
  return std::fclose(file.release()) == 0 && written;
}

std::optional<std::vector<std::string>> ListFolderFiles(const std::string& dir,
                                                        std::string& error) {
  namespace fs = std::filesystem;
  std::error_code code;
  std::vector<std::string> names;
  for (fs::directory_iterator it(dir, code), end; !code && it != end; it.increment(code)) {
    // Separate from `code`, so an entry whose type cannot be read is skipped without ending the
    // listing.
    std::error_code typeCode;
    if (it->is_regular_file(typeCode)) names.push_back(it->path().filename().string());
  }
  // Set by a failed open or a failed step; either way the names gathered so far are dropped.
  if (code) {
    error = code.message();
    return std::nullopt;
  }
  std::sort(names.begin(), names.end());
  return names;
}

#endif

}  // namespace engine
