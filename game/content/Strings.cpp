/*
 * Holds the process-wide choice of language and answers text lookups from it. Install,
 * SetDeviceLocale, SetCommandLineLanguage and Choose each change one input and then run Resolve,
 * which picks the language anew and raises the version. Lookups read only that result and the
 * installed tables, so a stored choice written elsewhere goes unnoticed until the next Resolve.
 */
#include "game/content/Strings.h"

#include <cctype>

#include "engine/storage/KeyValueStore.h"

namespace game {
namespace {

struct State {
  const StringTables* tables = nullptr;
  std::string device;
  std::string commandLine;
  std::string inUse = StringTables::kChinese;
  int version = 0;
};

State& S() {
  static State state;
  return state;
}

// False while no tables are installed, so a language set before Install is kept but passed over
// until Install resolves again.
bool Usable(const std::string& language) {
  return !language.empty() && S().tables && S().tables->Has(language);
}

}  // namespace

void Strings::Install(const StringTables* tables) {
  S().tables = tables;
  Resolve();
}

const StringTables* Strings::installed() { return S().tables; }

void Strings::SetDeviceLocale(std::string locale) {
  S().device = std::move(locale);
  Resolve();
}

void Strings::SetCommandLineLanguage(std::string language) {
  S().commandLine = std::move(language);
  Resolve();
}

const std::string& Strings::deviceLocale() { return S().device; }
const std::string& Strings::commandLineLanguage() { return S().commandLine; }

std::string Strings::LanguageForLocale(std::string_view locale) {
  // The casts matter because std::tolower is undefined for a negative char. "C" fails the size
  // test and gives English.
  const bool chinese = locale.size() >= 2 &&
                       std::tolower(static_cast<unsigned char>(locale[0])) == 'z' &&
                       std::tolower(static_cast<unsigned char>(locale[1])) == 'h';
  return chinese ? StringTables::kChinese : StringTables::kEnglish;
}

void Strings::Resolve() {
  State& s = S();
  std::string language;
  if (Usable(s.commandLine)) {
    language = s.commandLine;
  } else if (auto stored = engine::Storage::Prefs().FindString(kLanguageKey);
             stored && Usable(*stored)) {
    language = *stored;
  } else if (!s.device.empty()) {
    language = LanguageForLocale(s.device);
  } else {
    language = StringTables::kChinese;
  }
  s.inUse = language;
  // Raised even when the language comes out the same, because the tables behind it may have
  // changed.
  ++s.version;
}

const std::string& Strings::InUse() { return S().inUse; }

std::string Strings::Get(std::string_view key) {
  if (!S().tables) return std::string(key);
  return S().tables->Get(S().inUse, std::string(key));
}

std::string Strings::Format(std::string_view key, const std::string& argument) {
  return FormatText(Get(key), argument);
}

std::string Strings::TextOrKey(const std::string& textOrKey) {
  const StringTables* tables = S().tables;
  if (!tables) return textOrKey;
  if (!tables->HasKey(S().inUse, textOrKey) && !tables->HasKey(StringTables::kChinese, textOrKey))
    return textOrKey;
  return tables->Get(S().inUse, textOrKey);
}

void Strings::Choose(const std::string& language) {
  if (!Usable(language)) return;
  engine::KeyValueStore& store = engine::Storage::Prefs();
  store.SetString(kLanguageKey, language);
  store.Flush();
  // Cleared before Resolve, since a usable command line language would win over the choice just
  // stored.
  S().commandLine.clear();
  Resolve();
}

std::string Strings::Next() {
  if (!S().tables) return S().inUse;
  const auto languages = S().tables->Languages();
  for (std::size_t i = 0; i < languages.size(); ++i) {
    // The modulo wraps the last table to the first: with two tables, i = 1 gives (1 + 1) % 2 = 0.
    if (languages[i] == S().inUse) return languages[(i + 1) % languages.size()];
  }
  return languages.empty() ? S().inUse : languages.front();
}

int Strings::version() { return S().version; }

void Strings::ResetForTests() {
  State& s = S();
  s.tables = nullptr;
  s.device.clear();
  s.commandLine.clear();
  s.inUse = StringTables::kChinese;
  // Counts on instead of returning to 0, so a label holding an older version still sees a change.
  ++s.version;
}

}  // namespace game
