#pragma once
// The option parsing every program shares (the window, the simulator, the level tool): options
// "--name VALUE" and "--name=VALUE", flags "--name", and whole numbers read only when all of the
// text is one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class CommandLine {
 public:
  explicit CommandLine(const std::vector<std::string>& args) : args_(args) {}

  bool done() const { return i_ >= args_.size(); }
  const std::string& current() const { return args_[i_]; }
  void Skip() { ++i_; }
  // When the current argument is flag `name`, steps past it.
  bool Flag(const std::string& name) {
    if (args_[i_] != name) return false;
    ++i_;
    return true;
  }
  // When the current argument is option `name`, takes its value (the next argument, or what
  // follows '='). `missing` is set when the option is there without one (the caller stops).
  std::optional<std::string> Value(const std::string& name, bool& missing);

 private:
  const std::vector<std::string>& args_;
  std::size_t i_ = 0;
};

// A whole number from `text` (an optional sign, then digits); nothing unless all of it is one
// and it fits.
std::optional<long long> WholeNumber(const std::string& text);
// Digits only, at most 19 of them (so any fits); nothing otherwise.
std::optional<std::uint64_t> UnsignedNumber(const std::string& text);

}  // namespace platform
