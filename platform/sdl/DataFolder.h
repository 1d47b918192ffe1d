#pragma once
// Where the desktop game keeps the player's things: $XDG_DATA_HOME/trayfall when that is an
// absolute path, else ~/.local/share/trayfall (the XDG base directory rules).

#include <string>

namespace platform {

// The folder for these variables (either may be null or empty); empty when neither gives an
// absolute path.
std::string DataFolderFor(const char* xdgDataHome, const char* home);
// From the process environment.
std::string UserDataFolder();

}  // namespace platform
