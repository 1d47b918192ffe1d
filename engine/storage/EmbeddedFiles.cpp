/*
 * Looks files up by scanning the table from the start, after EmbeddedPath() has brought the
 * requested path into the table's form, so that matching is plain text comparison.
 */
#include "engine/storage/EmbeddedFiles.h"

#include <algorithm>

namespace engine {

std::string EmbeddedPath(std::string_view path) {
  // Starting with the slash absorbs any leading ones: "assets//levels/" and "/assets/levels" both
  // become "/assets/levels", and an empty path becomes "/".
  std::string out = "/";
  for (char c : path) {
    if (c == '/' && out.back() == '/') continue;
    out += c;
  }
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

const EmbeddedFile* EmbeddedFiles::Find(std::string_view path) const {
  // "name/" asks for a folder, which the table never holds.
  if (path.empty() || path.back() == '/') return nullptr;
  const std::string wanted = EmbeddedPath(path);
  for (std::size_t i = 0; i < count; ++i) {
    if (wanted == files[i].path) return &files[i];
  }
  return nullptr;
}

std::optional<std::vector<std::string>> EmbeddedFiles::NamesIn(std::string_view dir) const {
  std::string prefix = EmbeddedPath(dir);
  // The closing slash keeps "/assets" from matching "/assets2/a"; the root already ends in one.
  if (prefix.back() != '/') prefix += '/';
  bool exists = false;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view path = files[i].path;
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
    exists = true;
    const std::string_view rest = path.substr(prefix.size());
    // A deeper file proves the folder exists but is not listed, so a folder holding only
    // sub-folders gives an empty list, not nullopt.
    if (rest.find('/') == std::string_view::npos) names.emplace_back(rest);
  }
  if (!exists) return std::nullopt;
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
