/*
 * Keeps two separate records: a log of requests, repeats included, and the set of granted names,
 * which a request can only add to and SetGranted changes without logging.
 */
#include "engine/services/RecordingPermissions.h"

#include <algorithm>

namespace engine {

void RecordingPermissions::RequestPermission(const std::string& name) {
  requests_.push_back(name);
  if (grantOnRequest_) granted_.insert(name);
}

void RecordingPermissions::SetGranted(const std::string& name, bool granted) {
  if (granted) {
    granted_.insert(name);
  } else {
    granted_.erase(name);
  }
}

int RecordingPermissions::RequestCount(const std::string& name) const {
  return static_cast<int>(std::count(requests_.begin(), requests_.end(), name));
}

}  // namespace engine
