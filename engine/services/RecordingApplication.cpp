#include "engine/services/RecordingApplication.h"

#include <filesystem>
#include <system_error>

namespace engine {

RecordingApplication::RecordingApplication() : dataPath_(DefaultDataPath()) {}

std::string RecordingApplication::DefaultDataPath() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  return (base / "trayfall-data").string();
}

}  // namespace engine
