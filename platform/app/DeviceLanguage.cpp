/*
 * Picks the device locale from the environment, checks a --lang value against the string tables,
 * and lends both settings to game::Strings for the length of a run.
 */
#include "platform/app/DeviceLanguage.h"

#include "game/content/Strings.h"

namespace platform {

std::string EnvironmentLocale(const EnvironmentLookup& lookup) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(name);
    if (value && *value) return value;
  }
  return "";
}

std::string CheckLanguageOption(const game::StringTables& tables, const std::string& language) {
  // An empty language means no --lang was given and passes.
  if (language.empty() || tables.Has(language)) return "";
  std::string known;
  for (const std::string& l : tables.Languages()) known += (known.empty() ? "" : ", ") + l;
  return "--lang " + language + ": no such language (there are " + known + ")";
}

// The old settings are saved in the initializers, before the body overwrites them. They are shared
// state, so overlapping objects must end in reverse order.
LanguageForRun::LanguageForRun(std::string deviceLocale, std::string commandLine)
    : deviceBefore_(game::Strings::deviceLocale()),
      commandLineBefore_(game::Strings::commandLineLanguage()) {
  game::Strings::SetDeviceLocale(std::move(deviceLocale));
  game::Strings::SetCommandLineLanguage(std::move(commandLine));
}

LanguageForRun::~LanguageForRun() {
  game::Strings::SetDeviceLocale(deviceBefore_);
  game::Strings::SetCommandLineLanguage(commandLineBefore_);
}

}  // namespace platform
