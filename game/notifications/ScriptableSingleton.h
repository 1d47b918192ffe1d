#pragma once
// The generic base of settings assets: one asset per class, loaded by resource name on first use
// and shared for the rest of the run.
//
//   class NotificationSettings : public ScriptableSingleton<NotificationSettings> {
//    public:
//     static constexpr game::AssetPathAttribute kAssetPath{"NotificationSettings"};
//     static constexpr auto kFields = std::make_tuple(...);  // engine/storage/Json.h
//   };
//
// The asset is stored as JSON in ResourceFolder::PathOf(path) (assets/NotificationSettings.json),
// one key per field; a key left out keeps the field's default. Content problems never throw: a
// class without the attribute, a file that cannot be read and a file that is not a valid record
// are logged as errors and Instance() answers nullptr, and so is an asset whose class has a
// `std::string ContentProblem() const` that finds something wrong. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "game/content/AssetPathAttribute.h"
#include "game/notifications/FullTypeName.h"
#include "game/notifications/ResourceFolder.h"

namespace Notification::Scripts {

template <class T>
class ScriptableSingleton {
 public:
  virtual ~ScriptableSingleton() = default;

  // The loaded asset, loaded on the first call; nullptr while it cannot be loaded (each call then
  // tries again).
  static T* Instance() {
    if (!_Instance) CreateOrLoadInstance();
    return _Instance.get();
  }

  // The folder every settings asset is looked for in (shared by all settings classes).
  static void SetResourceRoot(std::string directory) {
    ResourceFolder::SetRoot(std::move(directory));
  }
  // Loads this class's asset from `file` instead of its place in the resource folder; the empty
  // string goes back to the folder. Takes effect at the next load.
  static void OverridePath(std::string file) { overrideFile_ = std::move(file); }
  // Forgets the loaded asset and the override, so the next Instance() loads again. For tests and
  // the simulator's start-up only: at run time the asset lives until the process ends.
  static void ResetForTests() {
    _Instance.reset();
    overrideFile_.clear();
  }

 protected:
  ScriptableSingleton() = default;
  ScriptableSingleton(const ScriptableSingleton&) = default;
  ScriptableSingleton& operator=(const ScriptableSingleton&) = default;

  // Runs once on every newly loaded asset, after its fields have been read.
  virtual void OnCreate() {}

 private:
  static void CreateOrLoadInstance() {
    const std::string path = GetResourcePath();
    if (path.empty()) return;
    const std::string file = overrideFile_.empty() ? ResourceFolder::PathOf(path) : overrideFile_;
    _Instance = Load(file);
    if (_Instance) static_cast<ScriptableSingleton&>(*_Instance).OnCreate();
  }

  static std::string GetResourcePath() {
    if constexpr (game::HasAssetPath<T>) {
      return std::string(T::kAssetPath.Path());
    } else {
      engine::Log::Error(FullTypeName<T>() + " does not have AssetPathAttribute.");
      return std::string();
    }
  }

  static std::unique_ptr<T> Load(const std::string& file) {
    std::optional<std::string> text = ResourceFolder::ReadText(file);
    if (!text) {
      engine::Log::Error("Settings: " + file + ": cannot be read; " + FullTypeName<T>() +
                         " is not loaded");
      return nullptr;
    }
    if constexpr (engine::JsonRecord<T>) {
      auto asset = std::make_unique<T>();
      engine::JsonReadResult result =
          engine::TryFromJsonText(*text, *asset, {file, engine::MissingKeys::KeepDefault});
      if (!result) {
        engine::Log::Error("Settings: " + result.error + "; " + FullTypeName<T>() +
                           " is not loaded");
        return nullptr;
      }
      // A class may refuse values that read fine but that it cannot use (a count beyond a bound).
      if constexpr (requires(const T& t) { t.ContentProblem(); }) {
        if (std::string problem = asset->ContentProblem(); !problem.empty()) {
          engine::Log::Error("Settings: " + file + ": " + problem + "; " + FullTypeName<T>() +
                             " is not loaded");
          return nullptr;
        }
      }
      return asset;
    } else {
      // A settings class without a field list has nothing to read: its defaults are the asset.
      return std::make_unique<T>();
    }
  }

  static inline std::unique_ptr<T> _Instance;
  static inline std::string overrideFile_;
};

}  // namespace Notification::Scripts
