#pragma once
// Files built into the program as data: the web game's content, so that the page needs no file
// system of its own. The table is generated at build time (scripts/web/embed-files.mjs); in a
// build that embeds its files, ReadTextFile and ListFolderFiles (TextFile.h) read from it alone.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EmbeddedFile {
  const char* path;  // absolute, "/assets/levels/levels.pack"
  const unsigned char* bytes;
  std::size_t size;
};

struct EmbeddedFiles {
  const EmbeddedFile* files = nullptr;
  std::size_t count = 0;

  // The file at `path`; nothing when the table has none. A relative path is taken from the root,
  // as the page's working folder is; repeated slashes are ignored.
  const EmbeddedFile* Find(std::string_view path) const;
  // The names of the files directly in folder `dir` (not those of its sub-folders), sorted;
  // nothing when no file lies in or below it, as for a folder that does not exist.
  std::optional<std::vector<std::string>> NamesIn(std::string_view dir) const;
};

// The path as the table writes it: "/" first, no repeated or trailing slash.
std::string EmbeddedPath(std::string_view path);

// The table linked into this program. Only a build that embeds its files defines it.
const EmbeddedFiles& LinkedEmbeddedFiles();

}  // namespace engine
