#pragma once
// Small helpers for the subcommands' option parsing: "--name VALUE" and "--name=VALUE".

#include <optional>
#include <string>
#include <vector>

namespace level_tool {

class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& args) : args_(args) {}

  bool done() const { return i_ >= args_.size(); }
  const std::string& current() const { return args_[i_]; }
  void Skip() { ++i_; }
  // When the current argument is option `name`, takes its value (the next argument, or what
  // follows '='). `missing` is set when the option is there without a value.
  std::optional<std::string> Value(const std::string& name, bool& missing) {
    const std::string& arg = args_[i_];
    if (arg == name) {
      if (i_ + 1 >= args_.size()) {
        missing = true;
        return std::nullopt;
      }
      i_ += 2;
      return args_[i_ - 1];
    }
    if (arg.rfind(name + "=", 0) == 0) {
      ++i_;
      return arg.substr(name.size() + 1);
    }
    return std::nullopt;
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t i_ = 0;
};

// A whole number from `text`; nothing unless all of it is one.
inline std::optional<long long> WholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    const long long value = std::stoll(text, &used);
    if (used != text.size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace level_tool
