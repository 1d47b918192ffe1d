#pragma once
// The subcommands of trayfall-level. Each takes its arguments (after the command's name) and
// answers the process's exit status: 0 success, 1 a level problem, 2 a usage error.

#include <string>
#include <vector>

namespace level_tool {

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

int Check(const std::vector<std::string>& args);
int Solve(const std::vector<std::string>& args);
int Generate(const std::vector<std::string>& args);
#if TF_LEVEL_RENDER
int Render(const std::vector<std::string>& args);
#endif

// Prints "trayfall-level: MESSAGE" and the command's usage to stderr; answers kUsage.
int UsageError(const std::string& message, const char* usage);
// Reads `value` of `option` as a whole number from `lo` to `hi` into `into`; otherwise says what
// was expected and found, with the command's usage, and answers false.
bool WholeNumberOption(const std::string& option, const std::string& value, long long lo,
                       long long hi, int& into, const char* usage);
// True when the arguments ask for the command's help (before any "--").
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace level_tool
