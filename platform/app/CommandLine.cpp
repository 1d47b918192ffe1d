/*
 * Walks the argument list with one index, which moves only on a match, and converts text to
 * numbers without letting exceptions out.
 */
#include "platform/app/CommandLine.h"

#include <exception>

namespace platform {

// Reads the current argument unchecked, so done() must be false.
std::optional<std::string> CommandLine::Value(const std::string& name, bool& missing) {
  const std::string& arg = args_[i_];
  if (arg == name) {
    if (i_ + 1 >= args_.size()) {
      missing = true;
      return std::nullopt;
    }
    i_ += 2;
    return args_[i_ - 1];
  }
  // "--levels=" gives an empty string and leaves `missing` alone.
  if (arg.rfind(name + "=", 0) == 0) {
    ++i_;
    return arg.substr(name.size() + 1);
  }
  return std::nullopt;
}

std::optional<long long> WholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    const long long value = std::stoll(text, &used);
    // "12x" converts to 12 with used 2 of 3, so it is refused.
    if (used != text.size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::uint64_t> UnsignedNumber(const std::string& text) {
  // Nineteen nines stay below 2^64, so stoull cannot overflow.
  if (text.empty() || text.size() > 19) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoull(text);
}

}  // namespace platform
