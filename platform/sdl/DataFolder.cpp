#include "platform/sdl/DataFolder.h"

#include <cstdlib>

namespace platform {

std::string DataFolderFor(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid by the rules and must be ignored.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/trayfall";
  if (home && home[0] == '/') return std::string(home) + "/.local/share/trayfall";
  return "";
}

std::string UserDataFolder() {
  return DataFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace platform
