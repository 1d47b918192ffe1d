#include "game/content/LevelFiles.h"

#include "engine/storage/Json.h"

namespace game {
namespace {

template <class T>
T Read(const TextAsset& file) {
  T value;
  engine::FromJsonText(file.text, value, {file.name, engine::MissingKeys::Error});
  return value;
}

}  // namespace

ProcessedLevelData ReadProcessedLevelData(const TextAsset& file) {
  return Read<ProcessedLevelData>(file);
}

AllLevelData ReadAllLevelData(const TextAsset& file) { return Read<AllLevelData>(file); }

std::string WriteProcessedLevelData(const ProcessedLevelData& level, bool pretty) {
  return engine::ToJsonText(level, pretty);
}

std::string WriteAllLevelData(const AllLevelData& list, bool pretty) {
  return engine::ToJsonText(list, pretty);
}

std::string LevelListFor(std::size_t count) {
  AllLevelData list;
  for (std::size_t i = 0; i < count; ++i) {
    LevelData entry;
    entry.levelNumber = std::to_string(i + 1);
    list.levels.push_back(entry);
  }
  return WriteAllLevelData(list, false);
}

}  // namespace game
