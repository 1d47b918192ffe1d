#pragma once
// The language in use and the lookup of its texts. The language is, first to last: the one named
// on the command line (--lang), the player's choice in the settings (stored under
// "LanguageDataKey" like the other switches), the device's language (Chinese for a locale
// beginning "zh", English for any other), and Chinese when the front-end names no device
// language (tests, tools). A language without a table counts as not named.
//
// Process-wide, like the stored switches; main thread only.

#include <string>
#include <string_view>

#include "game/content/StringTables.h"

namespace game {

class Strings {
 public:
  static constexpr const char* kLanguageKey = "LanguageDataKey";

  // The tables lookups read from (not owned; nullptr: none, every lookup gives its key back).
  // Chooses the language again, reading the stored choice from the installed store.
  static void Install(const StringTables* tables);
  static const StringTables* installed();

  // The device's locale as the platform gives it ("zh-CN", "en_GB.UTF-8", "C"); "" for none.
  static void SetDeviceLocale(std::string locale);
  // The language of --lang ("zh", "en"); "" for none.
  static void SetCommandLineLanguage(std::string language);
  static const std::string& deviceLocale();
  static const std::string& commandLineLanguage();
  // "zh" for a locale beginning "zh" in any case, else "en".
  static std::string LanguageForLocale(std::string_view locale);

  static const std::string& InUse();
  static std::string Get(std::string_view key);
  // The text of `key` with "{0}" replaced by `argument`.
  static std::string Format(std::string_view key, const std::string& argument);

  // For content that may name a key instead of a text (the notification settings): the text of
  // `textOrKey` when some table holds it as a key, else `textOrKey` itself.
  static std::string TextOrKey(const std::string& textOrKey);

  // The settings switch: stores `language` and flushes the store at once, and takes it in use
  // (it outranks an earlier --lang from then on). Ignored for a language without a table.
  static void Choose(const std::string& language);
  // The language after the one in use, in the order of the tables' names (the switch's cycle).
  static std::string Next();
  // Changes whenever the language in use may have changed; labels compare it to follow.
  static int version();

  // Forgets the device locale, the command line and the tables (a fresh process).
  static void ResetForTests();

 private:
  static void Resolve();
};

}  // namespace game
