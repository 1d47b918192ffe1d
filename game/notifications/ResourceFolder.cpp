/*
 * Holds one process-wide root directory and builds asset paths from it on each call, so a new root
 * affects only later paths.
 */
#include "game/notifications/ResourceFolder.h"

#include "engine/storage/TextFile.h"

namespace Notification::Scripts {
namespace {

std::string& RootValue() {
  // Initialised on first use, whatever the static initialisation order.
  static std::string root = ResourceFolder::kDefaultRoot;
  return root;
}

}  // namespace

const std::string& ResourceFolder::Root() { return RootValue(); }

void ResourceFolder::SetRoot(std::string directory) { RootValue() = std::move(directory); }

void ResourceFolder::ResetRoot() { RootValue() = kDefaultRoot; }

std::string ResourceFolder::PathOf(std::string_view name) {
  std::string path = Root();
  // An empty root gets no slash, which keeps the path relative.
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  path += ".json";
  return path;
}

std::optional<std::string> ResourceFolder::ReadText(const std::string& path) {
  return engine::ReadTextFile(path);
}

}  // namespace Notification::Scripts
