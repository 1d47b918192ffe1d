#pragma once
// Runtime permissions by their platform name (for example "android.permission.POST_NOTIFICATIONS").

#include <string>

namespace engine {

class PermissionService {
 public:
  virtual ~PermissionService() = default;

  virtual bool HasPermission(const std::string& name) const = 0;
  // Asks the user; returns at once. The answer, if any, shows in later HasPermission calls.
  virtual void RequestPermission(const std::string& name) = 0;
};

}  // namespace engine
