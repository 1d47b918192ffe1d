#pragma once
// A type's name as written in the source, namespaces included ("Notification::Scripts::Foo"),
// for messages that name a class.

#include <string>
#include <typeinfo>

namespace Notification::Scripts {

std::string FullTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
  return FullTypeName(typeid(T));
}

}  // namespace Notification::Scripts
