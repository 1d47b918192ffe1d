/*
 * Builds one key-to-text map per language and answers lookups in them. Load gathers the folder's
 * .json files and hands their texts to FromTexts, which parses them; both throw when a file is
 * unusable, so the tables are returned whole or not at all. Get tries the asked language, then
 * kChinese, and then falls back to the key.
 */
#include "game/content/StringTables.h"

#include <algorithm>
#include <stdexcept>

#include "engine/storage/JsonValue.h"
#include "engine/storage/TextFile.h"

namespace game {

StringTables StringTables::Load(const std::string& dir) {
  std::vector<std::string> paths;
  std::string error;
  const auto names = engine::ListFolderFiles(dir, error);
  if (!names) throw std::runtime_error(dir + ": cannot list the string tables: " + error);
  for (const std::string& name : *names) {
    if (engine::PathExtension(name) == ".json") paths.push_back(engine::JoinPath(dir, name));
  }
  // Sorting makes the order of reading, and so which bad file is reported first, independent of
  // how the folder is listed.
  std::sort(paths.begin(), paths.end());
  std::vector<TextAsset> files;
  for (const std::string& path : paths) {
    auto text = engine::ReadTextFile(path);
    if (!text) throw std::runtime_error(path + ": cannot be read");
    files.push_back({path, *text});
  }
  if (files.empty()) throw std::runtime_error(dir + ": holds no string table");
  return FromTexts(files);
}

StringTables StringTables::FromTexts(const std::vector<TextAsset>& files) {
  StringTables tables;
  for (const TextAsset& file : files) {
    const std::string language(engine::PathStem(file.name));
    // The same JSON type as the rest of the content reads, so the page links one parser.
    engine::Json json;
    // A parse error leaves json null, so malformed text ends in the same error as JSON that is not
    // an object.
    try {
      json = engine::Json::parse(file.text);
    } catch (const engine::Json::parse_error&) {
    }
    if (!json.is_object())
      throw std::runtime_error(file.name + ": expected an object of key to text");
    auto& table = tables.tables_[language];
    for (auto& [key, value] : json.items()) {
      if (!value.is_string())
        throw std::runtime_error(file.name + ": " + key + ": expected a string, found " +
                                 value.type_name());
      table[key] = value.get<std::string>();
    }
  }
  return tables;
}

std::vector<std::string> StringTables::Languages() const {
  std::vector<std::string> languages;
  for (const auto& entry : tables_) languages.push_back(entry.first);
  return languages;
}

const std::map<std::string, std::string>* StringTables::Table(const std::string& language) const {
  auto it = tables_.find(language);
  return it == tables_.end() ? nullptr : &it->second;
}

bool StringTables::HasKey(const std::string& language, const std::string& key) const {
  const auto* table = Table(language);
  return table && table->count(key) != 0;
}

const std::string& StringTables::Get(const std::string& language, const std::string& key) const {
  for (const std::string& from : {language, std::string(kChinese)}) {
    if (const auto* table = Table(from)) {
      auto it = table->find(key);
      if (it != table->end()) return it->second;
    }
  }
  // The key itself stands in; a reference must outlive the call.
  static thread_local std::string missing;
  // Each miss on a thread overwrites the text an earlier miss returned, so a caller that needs it
  // longer must copy it.
  missing = key;
  return missing;
}

// Replaces every "{0}" in text: "Level {0}" with "12" gives "Level 12". The search resumes after
// the placeholder in text, so a "{0}" inside argument is not expanded.
std::string FormatText(const std::string& text, const std::string& argument) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find("{0}", at)) != std::string::npos; at = found + 3)
    out += text.substr(at, found - at) + argument;
  return out + text.substr(at);
}

}  // namespace game
