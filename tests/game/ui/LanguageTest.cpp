#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/StringKeys.h"
#include "game/content/StringTables.h"
#include "game/content/Strings.h"
#include "game/level/LevelManager.h"
#include "game/notifications/NotificationController.h"
#include "game/ui/TutorialManager.h"
#include "platform/app/DeviceLanguage.h"
#include "tests/game/ui/UiScenario.h"

using testing_support::GameFixture;
using testing_support::GameSetup;
using namespace ui_testing;

namespace {

game::StringTables Bundled() {
  return game::StringTables::Load(game::GameContent::DefaultAssetsDir() + "/strings");
}

// Puts the process's language choice back as a fresh process has it.
struct FreshLanguage {
  FreshLanguage() { game::Strings::ResetForTests(); }
  ~FreshLanguage() { game::Strings::ResetForTests(); }
};

std::string TextOf(engine::Scene& scene, const std::string& path) {
  engine::GameObject* o = scene.Find(path);
  return o ? o->GetComponent<engine::Text>()->text : "(no " + path + ")";
}

engine::Button* SettingsControl(const std::string& name) {
  engine::Transform* t = Ui().settingsPanel->FindChild("Window/" + name);
  return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

// Every key the code looks up is in every table, and no table holds a key nothing looks up: a
// missing text fails here rather than showing its key to a player.
TEST(LanguageTest, EveryTableHoldsExactlyTheKeysTheGameLooksUp) {
  const game::StringTables tables = Bundled();
  const std::set<std::string> wanted(game::keys::kAll.begin(), game::keys::kAll.end());
  ASSERT_EQ(wanted.size(), game::keys::kAll.size()) << "a key is listed twice";
  EXPECT_EQ(tables.Languages(), (std::vector<std::string>{"en", "zh"}));
  for (const std::string& language : tables.Languages()) {
    SCOPED_TRACE(language);
    std::set<std::string> present;
    for (const auto& [key, text] : *tables.Table(language)) {
      present.insert(key);
      EXPECT_FALSE(text.empty()) << key;
      // A text with an argument keeps it in every language.
      const bool argument = tables.Get("zh", key).find("{0}") != std::string::npos;
      EXPECT_EQ(text.find("{0}") != std::string::npos, argument) << key;
    }
    for (const std::string& key : wanted) EXPECT_TRUE(present.count(key)) << "missing " << key;
    for (const std::string& key : present) EXPECT_TRUE(wanted.count(key)) << "unused " << key;
  }
  // The colour symbols tell every palette colour apart, in each language.
  for (const std::string& language : tables.Languages()) {
    std::set<std::string> symbols;
    for (std::string_view key : game::keys::kAll) {
      if (key.substr(0, 7) == "symbol.") symbols.insert(tables.Get(language, std::string(key)));
    }
    EXPECT_EQ(symbols.size(), 10u) << language;
  }
}

TEST(LanguageTest, TheChineseTableKeepsTheGamesTexts) {
  const game::StringTables tables = Bundled();
  const std::map<std::string, std::string> texts = {
      {game::keys::kLevelLabel, "关卡 {0}"},
      {game::keys::kLoseCaption, "没有空位了"},
      {game::keys::kExitCaption, "要退出游戏吗？"},
      {game::keys::kMysteryPlateCaption, "神秘盘子解锁！"},
      {game::keys::kMysteryTrayCaption, "神秘盘子解锁！"},
      {game::keys::kTwinPlateCaption, "Twin Plate unlocked!"},
      {game::keys::kReminderChannelName, "游戏提醒"},
      {"reminder.1.title", "盘子在等你！"},
  };
  for (const auto& [key, text] : texts) EXPECT_EQ(tables.Get("zh", key), text) << key;
  EXPECT_EQ(game::FormatText(tables.Get("en", game::keys::kLevelLabel), "12"), "Level 12");
}

TEST(LanguageTest, TheDeviceLocaleChoosesChineseOnlyForZh) {
  struct Case {
    const char* locale;
    const char* language;
  };
  for (Case c : {Case{"zh-CN", "zh"}, Case{"zh_TW.UTF-8", "zh"}, Case{"ZH-hk", "zh"},
                 Case{"zh", "zh"}, Case{"en-US", "en"}, Case{"C.UTF-8", "en"}, Case{"C", "en"},
                 Case{"fr_FR.UTF-8", "en"}, Case{"z", "en"}, Case{"", "en"}}) {
    EXPECT_EQ(game::Strings::LanguageForLocale(c.locale), c.language) << '"' << c.locale << '"';
  }
}

TEST(LanguageTest, TheEnvironmentLocaleIsLcAllThenLcMessagesThenLang) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* locale;
  };
  const Case cases[] = {
      {{{"LC_ALL", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US"}, {"LANG", "fr_FR"}}, "zh_CN.UTF-8"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "en_US"}, {"LANG", "zh_CN"}}, "en_US"},
      {{{"LANG", "zh_CN.UTF-8"}}, "zh_CN.UTF-8"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    auto lookup = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(platform::EnvironmentLocale(lookup), c.locale);
  }
}

// The command line outranks the stored choice, which outranks the device; a language without a
// table counts as none.
TEST(LanguageTest, CommandLineOverStoredChoiceOverDevice) {
  FreshLanguage fresh;
  const game::StringTables tables = Bundled();
  engine::MemoryKeyValueStore store;
  engine::Storage::Install(&store);
  game::Strings::Install(&tables);
  EXPECT_EQ(game::Strings::InUse(), "zh") << "no device language named: the game's own";
  game::Strings::SetDeviceLocale("en-GB");
  EXPECT_EQ(game::Strings::InUse(), "en");
  EXPECT_EQ(game::Strings::Get(game::keys::kLoseCaption), "No room left");
  store.SetString(game::Strings::kLanguageKey, "zh");
  game::Strings::Install(&tables);
  EXPECT_EQ(game::Strings::InUse(), "zh") << "the stored choice wins over the device";
  game::Strings::SetCommandLineLanguage("en");
  EXPECT_EQ(game::Strings::InUse(), "en") << "--lang wins over the stored choice";
  game::Strings::SetCommandLineLanguage("xx");
  EXPECT_EQ(game::Strings::InUse(), "zh");
  store.SetString(game::Strings::kLanguageKey, "xx");
  game::Strings::Install(&tables);
  EXPECT_EQ(game::Strings::InUse(), "en") << "a stored language without a table: the device's";
  EXPECT_EQ(platform::CheckLanguageOption(tables, "en"), "");
  EXPECT_EQ(platform::CheckLanguageOption(tables, "xx"),
            "--lang xx: no such language (there are en, zh)");
  engine::Storage::Install(nullptr);
}

// Played as a player whose phone speaks English: every label is English; switching the language
// in the settings turns the labels shown (and those shown later) Chinese, stores the choice and
// keeps it on the next start, whatever the device says.
TEST(LanguageTest, TheSettingsSwitchChangesEveryLabelAndIsKeptAcrossStarts) {
  FreshLanguage fresh;
  game::Strings::SetDeviceLocale("en-US");
  engine::MemoryKeyValueStore store;
  {
    GameSetup setup;
    setup.store = &store;
    GameFixture f(setup);
    f.Start();
    f.Advance(0.5);
    EXPECT_EQ(f.levels().levelText->text, "Level 1");
    EXPECT_EQ(game::TutorialManager::instance->tutorialText1->GetComponent<engine::Text>()->text,
              "Tap a stack to send its plates to the rack");
    Ui().settingsPanel->SetActive(true);
    f.Advance(0.5);
    EXPECT_EQ(TextOf(f.scene(), "LanguageName"), "English");
    EXPECT_EQ(TextOf(f.scene(), "SettingsCaption"), "Settings");
    ASSERT_NE(SettingsControl("LanguageButton"), nullptr);
    SettingsControl("LanguageButton")->Click();
    f.Frame();
    EXPECT_EQ(TextOf(f.scene(), "LanguageName"), "中文");
    EXPECT_EQ(TextOf(f.scene(), "SettingsCaption"), "设置");
    EXPECT_EQ(f.levels().levelText->text, "关卡 1");
    EXPECT_EQ(store.FindString(game::Strings::kLanguageKey), "zh");
    // A panel hidden during the change reads the new language when it opens.
    PressBack(f);
    EXPECT_EQ(TextOf(f.scene(), "ExitCaption"), "要退出游戏吗？");
  }
  GameSetup setup;
  setup.store = &store;
  GameFixture again(setup);
  again.Start();
  EXPECT_EQ(again.levels().levelText->text, "关卡 1");
}

// Reminders and their channel speak the language in use; a settings file that gives texts rather
// than keys is sent as it is.
TEST(LanguageTest, RemindersAreSentInTheLanguageInUse) {
  FreshLanguage fresh;
  game::Strings::SetDeviceLocale("en");
  GameFixture f;
  f.Start();
  const auto channels = f.services().notifications.Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels.front().name, "Game reminders");
  game::UIManager::instance->notificationController->OnApplicationFocus(false);
  const auto scheduled = f.services().notifications.Scheduled();
  ASSERT_EQ(scheduled.size(), 3u);
  std::set<std::string> titles;
  for (const auto& n : scheduled) titles.insert(n.title);
  const game::StringTables tables = Bundled();
  for (const std::string& title : titles) {
    bool known = false;
    for (int i = 1; i <= 5; ++i)
      known = known || title == tables.Get("en", "reminder." + std::to_string(i) + ".title");
    EXPECT_TRUE(known) << title;
  }
  EXPECT_EQ(game::Strings::TextOrKey("Plain words"), "Plain words");
}

// A table read from its text: what it keeps of a key written twice, and how a file that is not
// an object of key to text is refused, naming the file and the key.
TEST(LanguageTest, ATableFromItsTextKeepsTheLaterOfTwiceWrittenKeysAndNamesWhatIsWrong) {
  const auto tables = game::StringTables::FromTexts(
      {{"strings/en.json", R"({"Settings": "Options", "Back": "Back", "Settings": "Settings"})"}});
  ASSERT_NE(tables.Table("en"), nullptr);
  EXPECT_EQ(*tables.Table("en"),
            (std::map<std::string, std::string>{{"Back", "Back"}, {"Settings", "Settings"}}));

  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {R"(["Settings"])", "strings/en.json: expected an object of key to text"},
      {R"({"Settings": )", "strings/en.json: expected an object of key to text"},
      {R"({"Settings": 3})", "strings/en.json: Settings: expected a string, found number"},
      {R"({"Back": "Back", "Settings": null})",
       "strings/en.json: Settings: expected a string, found null"},
  };
  for (const Case& c : cases) {
    try {
      game::StringTables::FromTexts({{"strings/en.json", c.text}});
      ADD_FAILURE() << c.text << ": read without complaint";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.says) << c.text;
    }
  }
}
