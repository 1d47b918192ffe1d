#pragma once
// The running application: where it may write its files, and how it ends.

#include <string>

namespace engine {

class ApplicationService {
 public:
  virtual ~ApplicationService() = default;

  // Asks the application to end. Returns; the front-end ends the program after the current frame.
  virtual void Quit() = 0;
  // The folder the application may write into (not necessarily created yet).
  virtual std::string DataPath() const = 0;
};

}  // namespace engine
