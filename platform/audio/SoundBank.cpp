/*
 * Turns a folder of recipe files into clips of samples, either in one call or in slices. A file is
 * listed, read as text, parsed into a SoundRecipe and rendered; reading problems are gathered as
 * text in `errors` instead of ending the run. SoundBank renders each recipe at once and keeps one
 * clip per name, while SoundBankRenderer sorts its recipes first and carries a half-finished
 * rendering from one Step() to the next, handing finished clips to its caller.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>

#include "engine/storage/Json.h"
#include "engine/storage/TextFile.h"
#include "platform/audio/RenderSound.h"

namespace platform::audio {

std::string BundledSoundFolder() { return std::string(TRAYFALL_ASSETS_DIR) + "/sounds"; }

bool ListSoundFolder(const std::string& folder, std::vector<std::string>& files,
                     std::vector<std::string>& errors) {
  files.clear();
  std::string error;
  const auto names = engine::ListFolderFiles(folder, error);
  if (!names) {
    errors.push_back(folder + ": cannot list the sound recipes: " + error);
    return false;
  }
  for (const std::string& name : *names) {
    if (engine::PathExtension(name) == ".json") files.push_back(engine::JoinPath(folder, name));
  }
  std::sort(files.begin(), files.end());
  return true;
}

bool ReadSoundRecipeFile(const std::string& file, std::vector<SoundRecipe>& recipes,
                         std::vector<std::string>& errors) {
  // Errors name the file as "sounds/<clip>.json", the way the assets folder is laid out.
  std::string shown = std::string(engine::PathFileName(engine::PathParent(file))) + "/" +
                      std::string(engine::PathFileName(file));
  const auto text = engine::ReadTextFile(file);
  if (!text) {
    errors.push_back(shown + ": cannot be read");
    return false;
  }
  try {
    // `shown` also gives the recipe its name: "sounds/win.json" becomes "win". When parsing
    // throws, nothing has been added to `recipes`.
    recipes.push_back(ParseSoundRecipe(*text, shown));
  } catch (const engine::JsonReadError& problem) {
    errors.push_back(problem.what());
    return false;
  }
  return true;
}

std::vector<SoundRecipe> ReadSoundFolder(const std::string& folder,
                                         std::vector<std::string>& errors, bool* all) {
  std::vector<std::string> files;
  bool every = ListSoundFolder(folder, files, errors);
  std::vector<SoundRecipe> recipes;
  // The read stands left of `&&` so that it runs even after an earlier file has failed; the other
  // way round the first bad file would keep the rest from being read.
  for (const auto& file : files) every = ReadSoundRecipeFile(file, recipes, errors) && every;
  if (all) *all = every;
  return recipes;
}

bool SoundBank::LoadFolder(const std::string& folder, std::vector<std::string>& errors) {
  bool all = true;
  for (const auto& recipe : ReadSoundFolder(folder, errors, &all)) Add(recipe);
  return all;
}

void SoundBank::Add(const SoundRecipe& recipe) {
  Add(SoundClip{recipe.name, recipe.loop, RenderSound(recipe)});
}

void SoundBank::Add(SoundClip clip) {
  for (auto& existing : clips_) {
    if (existing.name == clip.name) {
      // The clip keeps its place in the list. Adding a new name may move the whole list instead,
      // so a pointer from Find() must not be held across Add().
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

namespace platform::audio {

SoundBankRenderer::SoundBankRenderer(std::vector<SoundRecipe> recipes)
    : recipes_(std::move(recipes)) {
  // What a tap plays is ready soonest; the music, long and only heard once touched, comes last.
  std::stable_sort(recipes_.begin(), recipes_.end(),
                   [](const SoundRecipe& a, const SoundRecipe& b) {
                     if (a.loop != b.loop) return !a.loop;
                     return RenderedLength(a) < RenderedLength(b);
                   });
}

SoundBankRenderer::~SoundBankRenderer() = default;

bool SoundBankRenderer::Step(SoundRenderer::Clock::time_point until,
                             const std::function<void(SoundClip&&)>& ready) {
  while (!done()) {
    // `next_` moves on when a rendering begins, not when it ends, which is why done() also asks
    // that `current_` is empty.
    if (!current_) current_ = std::make_unique<SoundRenderer>(recipes_[next_++]);
    if (!current_->Step(until)) return false;
    const SoundRecipe& recipe = current_->recipe();
    SoundClip clip{recipe.name, recipe.loop, current_->Take()};
    // Cleared before `ready` is called, so that done() and pending() no longer count this clip if
    // asked from there. `recipe` refers into `current_` and must not be used after this.
    current_.reset();
    ready(std::move(clip));
    if (SoundRenderer::Clock::now() >= until) break;
  }
  return done();
}

std::vector<std::string> SoundBankRenderer::pending() const {
  std::vector<std::string> names;
  if (current_) names.push_back(current_->recipe().name);
  for (std::size_t i = next_; i < recipes_.size(); ++i) names.push_back(recipes_[i].name);
  return names;
}

}  // namespace platform::audio
