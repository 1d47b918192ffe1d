#include "tests/fuzz/FuzzReaders.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/storage/Json.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/content/AllColors.h"
#include "game/content/LevelCheck.h"
#include "game/content/LevelFiles.h"
#include "game/notifications/NotificationSettings.h"
#include "game/progress/UserProfileConstant.h"
#include "game/progress/UserProgressModel.h"
#include "game/scene/GameContent.h"
#include "game/scene/SceneTuning.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/script/Script.h"

namespace fuzz {
namespace {

using game::GameContent;
using game::TextAsset;

// The bundled files, read once: every input that reaches the game is played with them.
const std::vector<TextAsset>& BundledLevels() {
  static const std::vector<TextAsset> levels =
      GameContent::ReadLevelFolder(game::GameContentPaths::Bundled().levelsDir);
  return levels;
}

std::unique_ptr<GameContent> BundledContent() {
  return GameContent::FromTexts(BundledLevels(),
                                {"level_list.json", game::LevelListFor(BundledLevels().size())});
}

// Plays the current level the way an impatient player would: every stack tapped once, in order,
// with little time between taps, then the board left to settle. Bounded, so a timeout is a finding.
void Play(std::unique_ptr<GameContent> content, engine::KeyValueStore* store = nullptr) {
  platform::HeadlessOptions options;
  options.store = store;
  platform::HeadlessGame game(std::move(content), options);
  platform::ScriptRunner& runner = game.runner();
  game.Start();
  const int stacks = std::min(runner.stacks().size(), 24);
  for (int i = 0; i < stacks; ++i) {
    runner.TapStack(i);
    runner.Advance(0.15);
  }
  runner.Settle(20.0);
}

void ReadLevelFile(std::string_view input) {
  TextAsset file{"fuzz/1.json", std::string(input)};
  try {
    game::ReadProcessedLevelData(file);
  } catch (const engine::JsonReadError&) {
    return;  // refused, as the game would refuse it
  }
  Play(GameContent::FromTexts({file}, {"level_list.json", game::LevelListFor(1)}));
}

void ReadLevelList(std::string_view input) {
  TextAsset list{"fuzz/level_list.json", std::string(input)};
  try {
    game::ReadAllLevelData(list);
  } catch (const engine::JsonReadError&) {
  }
  // The game carries on with a list it could not read, so it is played either way; a progress
  // record far along makes the level choice cycle through the list's length.
  engine::MemoryKeyValueStore store;
  const int level = 1 + static_cast<int>(input.size() % 40);
  store.SetString(game::UserProfileConstant::KeyUserProgress,
                  "{\"_currentLevel\":" + std::to_string(level) +
                      ",\"_currentLevelWithoutHardCount\":" + std::to_string(level) + "}");
  auto content = GameContent::FromTexts(BundledLevels(), list);
  Play(std::move(content), &store);
}

void ReadPalette(std::string_view input) {
  game::AllColors palette;
  try {
    palette = game::AllColors::Load({"fuzz/palette.json", std::string(input)});
  } catch (const engine::JsonReadError&) {
    return;
  }
  auto content = BundledContent();
  content->palette = std::move(palette);
  Play(std::move(content));
}

void ReadTuning(std::string_view input) {
  game::SceneTuning tuning;
  try {
    tuning = game::ReadSceneTuning({"fuzz/tuning.json", std::string(input)});
  } catch (const engine::JsonReadError&) {
    return;
  }
  auto content = BundledContent();
  content->tuning = tuning;
  Play(std::move(content));
}

// As the loader of the settings asset, then what scheduling the reminders does with it.
void ReadNotificationSettings(std::string_view input) {
  Notification::Scripts::NotificationSettings settings;
  try {
    engine::FromJsonText(input, settings,
                         {"fuzz/NotificationSettings.json", engine::MissingKeys::KeepDefault});
  } catch (const engine::JsonReadError&) {
    return;
  }
  if (!settings.ContentProblem().empty()) return;  // refused by the loader as well
  settings.ShuffleAndroidNotificationData();
  const std::size_t count =
      std::min(settings.notificationTimes.size(), settings.androidNotifications.size());
  for (std::size_t i = 0; i < count; ++i) {
    const int hours = settings.CalculateTimeWithJustification(settings.notificationTimes[i]);
    engine::Services::Clock().NowPlusHours(hours);
  }
}

// The stored record as the game finds it at launch, then a win saved and read back by the next
// launch: what the record accepted must survive its own save, and what it refused must be kept.
void ReadStoredProgress(std::string_view input) {
  using game::UserProgressModel;
  const std::string key = game::UserProfileConstant::KeyUserProgress;
  const std::string aside = key + ".corrupt";
  engine::MemoryKeyValueStore store;
  store.SetString(key, std::string(input));
  engine::Storage::Install(&store);
  UserProgressModel::ResetForTests();

  UserProgressModel& progress = UserProgressModel::Instance();
  const bool refused = store.HasKey(aside);
  if (refused && store.GetString(aside) != input) throw Finding("the copy kept aside differs");
  if (refused && store.HasKey(key)) throw Finding("a refused record was left in place");
  const int expected = std::min(progress.CurrentLevel() + 1, UserProgressModel::kMaxLevelCounter);
  progress.UpdateLevels(1, 1);

  UserProgressModel::ResetForTests();
  const UserProgressModel& next = UserProgressModel::Instance();
  if (store.HasKey(refused ? aside + ".2" : aside)) throw Finding("a saved record was refused");
  if (next.CurrentLevel() != expected) throw Finding("a saved win did not read back");
  UserProgressModel::ResetForTests();
  engine::Storage::Install(nullptr);
}

void ReadSimulatorScript(std::string_view input) {
  try {
    platform::ParseScript(input, "fuzz.sim");
  } catch (const platform::ScriptError&) {
  }
}

void CheckLevel(std::string_view input) {
  static const game::AllColors palette = [] {
    const std::string path = game::GameContentPaths::Bundled().paletteFile;
    return game::AllColors::Load({path, game::ReadTextFile(path).value_or("")});
  }();
  game::CheckLevelFile({"fuzz/1.json", std::string(input)}, palette);
}

}  // namespace

const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"level_file", ReadLevelFile},
      {"level_list", ReadLevelList},
      {"palette", ReadPalette},
      {"notification_settings", ReadNotificationSettings},
      {"stored_progress", ReadStoredProgress},
      {"tuning", ReadTuning},
      {"simulator_script", ReadSimulatorScript},
      {"level_check", CheckLevel},
  };
  return readers;
}

const Reader* FindReader(std::string_view name) {
  for (const Reader& reader : Readers()) {
    if (name == reader.name) return &reader;
  }
  return nullptr;
}

void Prepare() { engine::Log::SetStderrEnabled(false); }

}  // namespace fuzz
