#pragma once
// Permissions answered by a simulated user: nothing is granted at first; every request is recorded
// and answered at once with the configured answer (grant unless SetAnswerToRequests(false)).

#include <set>
#include <string>
#include <vector>

#include "engine/services/PermissionService.h"

namespace engine {

class RecordingPermissions : public PermissionService {
 public:
  bool HasPermission(const std::string& name) const override { return granted_.count(name) > 0; }
  void RequestPermission(const std::string& name) override;

  // How the simulated user answers later requests; a refusal leaves a granted permission granted.
  void SetAnswerToRequests(bool grant) { grantOnRequest_ = grant; }
  // Grants or revokes without a request, as the user could in the device settings.
  void SetGranted(const std::string& name, bool granted);

  // Every request, in order.
  const std::vector<std::string>& requests() const { return requests_; }
  int RequestCount(const std::string& name) const;

 private:
  std::set<std::string> granted_;
  std::vector<std::string> requests_;
  bool grantOnRequest_ = true;
};

}  // namespace engine
