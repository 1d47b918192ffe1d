#pragma once
// How a front-end tells the game which language the device speaks and which one --lang names.

#include <cstdlib>
#include <functional>
#include <string>

#include "game/content/StringTables.h"

namespace platform {

using EnvironmentLookup = std::function<const char*(const char*)>;

// The environment's locale for messages, as POSIX orders it: LC_ALL, then LC_MESSAGES, then
// LANG, the first that is set and not empty; "" when none is.
std::string EnvironmentLocale(const EnvironmentLookup& lookup = [](const char* name) {
  return static_cast<const char*>(std::getenv(name));
});

// "" when `language` (a --lang value) has a table, else the problem, naming the languages there
// are.
std::string CheckLanguageOption(const game::StringTables& tables, const std::string& language);

// For one run of a program: the device locale and the --lang language ("" for none) are given to
// the game's language choice, and the ones before are put back when the run ends.
class LanguageForRun {
 public:
  LanguageForRun(std::string deviceLocale, std::string commandLine);
  ~LanguageForRun();
  LanguageForRun(const LanguageForRun&) = delete;
  LanguageForRun& operator=(const LanguageForRun&) = delete;

 private:
  std::string deviceBefore_, commandLineBefore_;
};

}  // namespace platform
