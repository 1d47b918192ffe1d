// The page leaves out the C++ runtime's demangler (some 45 KB of code, 14 KB of the download):
// this definition stands in for it, so the runtime's own is never linked. It only ever made type
// names readable in a few error messages and in the message of an exception nobody caught; those
// now show the mangled name, which FullTypeName already falls back to.

#include <cstddef>

extern "C" char* __cxa_demangle(const char*, char*, std::size_t*, int* status) {
  if (status) *status = -2;  // "not a valid mangled name": callers keep the name they had
  return nullptr;
}
