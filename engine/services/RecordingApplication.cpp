#include "engine/services/RecordingApplication.h"

#ifndef TRAYFALL_EMBEDDED_FILES
#include <filesystem>
#include <system_error>
#endif

namespace engine {

RecordingApplication::RecordingApplication() : dataPath_(DefaultDataPath()) {}

std::string RecordingApplication::DefaultDataPath() {
#ifdef TRAYFALL_EMBEDDED_FILES
  // A build with its files built in has no file system to ask; the library's answer there is the
  // same fallback.
  return "/tmp/trayfall-data";
#else
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  return (base / "trayfall-data").string();
#endif
}

}  // namespace engine
