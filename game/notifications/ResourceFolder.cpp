#include "game/notifications/ResourceFolder.h"

#include <fstream>
#include <sstream>

namespace Notification::Scripts {
namespace {

std::string& RootValue() {
  static std::string root = ResourceFolder::kDefaultRoot;
  return root;
}

}  // namespace

const std::string& ResourceFolder::Root() { return RootValue(); }

void ResourceFolder::SetRoot(std::string directory) { RootValue() = std::move(directory); }

void ResourceFolder::ResetRoot() { RootValue() = kDefaultRoot; }

std::string ResourceFolder::PathOf(std::string_view name) {
  std::string path = Root();
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  path += ".json";
  return path;
}

std::optional<std::string> ResourceFolder::ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace Notification::Scripts
