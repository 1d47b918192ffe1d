#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <filesystem>

#include "engine/storage/Json.h"
#include "engine/storage/TextFile.h"
#include "platform/audio/RenderSound.h"

namespace platform::audio {

std::string BundledSoundFolder() { return std::string(TRAYFALL_ASSETS_DIR) + "/sounds"; }

bool SoundBank::LoadFolder(const std::string& folder, std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  if (error) {
    errors.push_back(folder + ": cannot list the sound recipes: " + error.message());
    return false;
  }
  std::sort(files.begin(), files.end());
  bool all = true;
  for (const auto& path : files) {
    // Errors name the file as "sounds/<clip>.json", the way the assets folder is laid out.
    std::string shown = path.parent_path().filename().string() + "/" + path.filename().string();
    const auto text = engine::ReadTextFile(path.string());
    if (!text) {
      errors.push_back(shown + ": cannot be read");
      all = false;
      continue;
    }
    try {
      Add(ParseSoundRecipe(*text, shown));
    } catch (const engine::JsonReadError& problem) {
      errors.push_back(problem.what());
      all = false;
    }
  }
  return all;
}

void SoundBank::Add(const SoundRecipe& recipe) {
  SoundClip clip{recipe.name, recipe.loop, RenderSound(recipe)};
  for (auto& existing : clips_) {
    if (existing.name == clip.name) {
      existing = std::move(clip);
      return;
    }
  }
  clips_.push_back(std::move(clip));
}

const SoundClip* SoundBank::Find(const std::string& name) const {
  for (const auto& clip : clips_) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

}  // namespace platform::audio
