#pragma once
// Where settings assets are found by name: "<root>/<name>.json". The root defaults to "assets"
// relative to the working directory; a front-end or a test points it elsewhere. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace Notification::Scripts {

class ResourceFolder {
 public:
  static constexpr const char* kDefaultRoot = "assets";

  static const std::string& Root();
  static void SetRoot(std::string directory);
  // Back to kDefaultRoot.
  static void ResetRoot();

  // The file an asset named `name` is stored in under the current root.
  static std::string PathOf(std::string_view name);
  // The whole text of `path`, or nothing when the file cannot be opened or read.
  static std::optional<std::string> ReadText(const std::string& path);
};

}  // namespace Notification::Scripts
