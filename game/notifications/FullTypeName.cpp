#include "game/notifications/FullTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Notification::Scripts {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // Both supported toolchains demangle; the mangled name is still better than nothing.
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace Notification::Scripts
