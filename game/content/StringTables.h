#pragma once
// The interface's texts in every language: one table per language, each a JSON object of key to
// text, read from a folder holding one "<language>.json" per language ("zh.json", "en.json").
// A text may hold "{0}", which Format replaces by its argument.

#include <map>
#include <string>
#include <vector>

#include "game/content/TextAsset.h"

namespace game {

class StringTables {
 public:
  // The language whose table stands in for a key another table lacks, and the one a device
  // whose language has no table gets when nothing else applies.
  static constexpr const char* kChinese = "zh";
  static constexpr const char* kEnglish = "en";

  // Reads every "*.json" of `dir`. Throws std::runtime_error naming the file and the key for a
  // file that is not an object of strings, or when the folder holds no table.
  static StringTables Load(const std::string& dir);
  // The same from texts; each asset's name is "<language>.json" or a path ending in it.
  static StringTables FromTexts(const std::vector<TextAsset>& files);

  bool Has(const std::string& language) const { return tables_.count(language) != 0; }
  std::vector<std::string> Languages() const;
  // The text of `key` in `language`; a key its table lacks comes from the Chinese table, and a key
  // no table holds comes back as the key itself (it shows, and the table test names it).
  const std::string& Get(const std::string& language, const std::string& key) const;
  bool HasKey(const std::string& language, const std::string& key) const;
  const std::map<std::string, std::string>* Table(const std::string& language) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> tables_;
};

// `text` with every "{0}" replaced by `argument`.
std::string FormatText(const std::string& text, const std::string& argument);

}  // namespace game
