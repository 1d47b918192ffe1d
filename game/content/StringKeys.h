#pragma once
// The keys of the interface's texts. Every text the game shows or sends is looked up by one of
// these in the string table of the language in use (assets/strings/<language>.json); a test holds
// every table to exactly this list, so a key missing from a table fails before it can show.

#include <array>
#include <string_view>

namespace game::keys {

inline constexpr const char* kLanguageName = "language.name";  // the language's own name
inline constexpr const char* kLevelLabel = "level.label";      // {0}: level number shown
inline constexpr const char* kLevelHard = "level.hard";
inline constexpr const char* kDockLock = "dock.lock";  // {0}: the level that opens the dock
inline constexpr const char* kTutorialHint = "tutorial.hint";
inline constexpr const char* kSettingsCaption = "settings.caption";
inline constexpr const char* kSettingsSound = "settings.sound";
inline constexpr const char* kSettingsVibration = "settings.vibration";
inline constexpr const char* kSettingsColorSymbols = "settings.colorSymbols";
inline constexpr const char* kSettingsLanguage = "settings.language";
inline constexpr const char* kWinCaption = "win.caption";
inline constexpr const char* kLoseCaption = "lose.caption";
inline constexpr const char* kExitCaption = "exit.caption";
inline constexpr const char* kExitContinue = "exit.continue";
inline constexpr const char* kExitQuit = "exit.quit";
inline constexpr const char* kHardCaption = "hard.caption";
// Asked once on a hard level before Give up skips it.
inline constexpr const char* kGiveUpQuestion = "settings.giveUpQuestion";
inline constexpr const char* kMysteryPlateCaption = "milestone.mysteryPlate.caption";
inline constexpr const char* kMysteryPlateText = "milestone.mysteryPlate.text";
inline constexpr const char* kMysteryTrayCaption = "milestone.mysteryTray.caption";
inline constexpr const char* kMysteryTrayText = "milestone.mysteryTray.text";
inline constexpr const char* kTwinPlateCaption = "milestone.twinPlate.caption";
inline constexpr const char* kTwinPlateText = "milestone.twinPlate.text";
// The hint: its control's name, the no-win panel and the answer of a search that gave up.
inline constexpr const char* kHintButton = "hint.button";
inline constexpr const char* kHintNoWin = "hint.noWin";
inline constexpr const char* kHintNoWinText = "hint.noWinText";
inline constexpr const char* kHintRetry = "hint.retry";
inline constexpr const char* kHintNoHint = "hint.noHint";
// The page's screen after Quit.
inline constexpr const char* kSavedCaption = "saved.caption";
inline constexpr const char* kSavedText = "saved.text";
inline constexpr const char* kSavedPlayAgain = "saved.playAgain";
// Referred to by the notification settings asset, which names keys instead of texts.
inline constexpr const char* kReminderChannelName = "reminder.channel.name";
inline constexpr const char* kReminderChannelDescription = "reminder.channel.description";

// Every key, the notification settings' and the colour symbols' included.
inline constexpr std::array<std::string_view, 53> kAll = {
    kLanguageName,
    kLevelLabel,
    kLevelHard,
    kDockLock,
    kTutorialHint,
    kSettingsCaption,
    kSettingsSound,
    kSettingsVibration,
    kSettingsColorSymbols,
    kSettingsLanguage,
    kWinCaption,
    kLoseCaption,
    kExitCaption,
    kExitContinue,
    kExitQuit,
    kHardCaption,
    kGiveUpQuestion,
    kMysteryPlateCaption,
    kMysteryPlateText,
    kMysteryTrayCaption,
    kMysteryTrayText,
    kTwinPlateCaption,
    kTwinPlateText,
    kHintButton,
    kHintNoWin,
    kHintNoWinText,
    kHintRetry,
    kHintNoHint,
    kSavedCaption,
    kSavedText,
    kSavedPlayAgain,
    kReminderChannelName,
    kReminderChannelDescription,
    "reminder.1.title",
    "reminder.1.text",
    "reminder.2.title",
    "reminder.2.text",
    "reminder.3.title",
    "reminder.3.text",
    "reminder.4.title",
    "reminder.4.text",
    "reminder.5.title",
    "reminder.5.text",
    // The colour-blind aid's symbol of each palette colour ("symbol." + the ColorType name).
    "symbol.Red",
    "symbol.Green",
    "symbol.Blue",
    "symbol.Yellow",
    "symbol.Purple",
    "symbol.Pink",
    "symbol.Orange",
    "symbol.Cyan",
    "symbol.Lavender",
    "symbol.Cream",
};

}  // namespace game::keys
