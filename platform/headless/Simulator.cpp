/*
 * Turns one scripted run of the game into a stream of JSON records handed to a single sink.
 * Records arrive by two routes: observers push hub events, log lines, sounds, store writes and
 * script actions as they happen, while analytics, haptics and panel changes are collected by
 * polling after frames and actions. The constructor only wraps the store; Run builds the game,
 * installs the observers, lets the script runner drive it and closes with a snapshot read from the
 * live game objects. The observers capture this simulator, so the destructor detaches them before
 * the game goes.
 */
#include "platform/headless/Simulator.h"

#include "game/content/Strings.h"
#include "game/ui/ColorSymbols.h"

#include <stdexcept>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/content/LevelInfo.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/notifications/NotificationController.h"
#include "game/notifications/NotificationSettings.h"
#include "game/progress/UserProfileConstant.h"
#include "game/ui/GameEvents.h"
#include "game/ui/HintManager.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"

namespace platform {

namespace {

// The "?" after the switch answers a value outside the listed kinds, so the function returns a
// string whatever it is given.
const char* AudioKindName(engine::AudioEvent::Kind kind) {
  switch (kind) {
    case engine::AudioEvent::Kind::Play:
      return "play";
    case engine::AudioEvent::Kind::PlayOneShot:
      return "oneShot";
    case engine::AudioEvent::Kind::Stop:
      return "stop";
  }
  return "?";
}

// Values a front-end would show with three decimals. Scaling and rounding in binary leaves noise
// in the last digits (2.9170000000000003); the nearest double to the decimal text prints as that
// text, so the value goes through it.
double Millis(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  double rounded = std::strtod(text, nullptr);
  // A value of -0.0004 prints as "-0.000" and parses back as negative zero, which compares equal
  // to 0.0 and is replaced by the plain one.
  return rounded == 0.0 ? 0.0 : rounded;  // no "-0.0"
}

}  // namespace

Simulator::Simulator(std::unique_ptr<game::GameContent> content, SimulatorOptions options,
                     Sink sink)
    : content_(std::move(content)), options_(options), sink_(std::move(sink)) {
  // The store is held by reference, so one passed in the options has to outlive the simulator. The
  // fallback is a member declared before the wrapper, which means it is destroyed after it.
  engine::KeyValueStore& inner = options_.store ? *options_.store : ownStore_;
  store_ = std::make_unique<ObservedKeyValueStore>(
      inner, [this](const StoreWrite& w) { OnStoreWrite(w); });
  // The game is given the wrapper and not the inner store; a write that went to the inner store
  // directly would produce no record.
  headless_.store = store_.get();
  headless_.seed = options_.seed;
  headless_.fps = options_.fps;
}

Simulator::~Simulator() {
  // An id of -1 means the observer was never added, as when Run was not called. The callbacks hold
  // a pointer to this object, and the hub, log and audio lists outlive it, so a callback left
  // behind would run on a destroyed simulator.
  if (logSink_ >= 0) engine::Log::RemoveSink(logSink_);
  if (audioListener_ >= 0) engine::AudioSource::RemoveListener(audioListener_);
  game::GameEvents::SetFireObserver({});
  // Cleared before the game is destroyed, so writes made during its teardown still reach the inner
  // store but emit no record.
  store_->SetObserver({});
  if (game_) {
    game_->SetFrameObserver({});
    game_->SetActionObservers({}, {});
  }
  game_.reset();
}

void Simulator::Run(const Script& script) {
  Build();
  ScriptRunner& runner = game_->runner();
  // Set-up actions run ahead of the first frame. The returned index is where the ordinary actions
  // begin, so the second call carries on without repeating any.
  std::size_t next = runner.RunSetUp(script);
  runner.RunFrom(script, next);
  runner.EnsureStarted();
  // Picks up whatever was recorded after the last polled frame or action, so that those records
  // come before the closing state.
  Poll();
  Emit(State());
}

void Simulator::Build() {
  // The content moved into the first game; a second run would build on nothing.
  if (!content_) throw std::logic_error("a simulator runs one script; make a new one for the next");
  // Moving the content leaves the member null, which is what the check above tests on a second
  // call. Null content given to the constructor is stopped by the same check.
  game_ = std::make_unique<HeadlessGame>(std::move(content_), headless_);
  using Notification::Scripts::NotificationSettings;
  // These settings are static and can outlast a simulator. The reset comes before the override so
  // that it cannot undo the path chosen for this run.
  NotificationSettings::ResetForTests();
  if (!options_.notificationSettingsFile.empty())
    NotificationSettings::OverridePath(options_.notificationSettingsFile);
  InstallObservers();
}

void Simulator::InstallObservers() {
  // The game's construction cleared the hub, so the observer goes on after it.
  game::GameEvents::SetFireObserver(
      [this](std::string_view name, std::optional<bool> argument) { OnEvent(name, argument); });
  // The returned id is kept because the destructor needs it to remove exactly this sink; the audio
  // listener below works the same way.
  logSink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
    Record r = Make("log");
    r["level"] = engine::LogLevelName(line.level);
    r["text"] = line.text;
    Emit(std::move(r));
  });
  audioListener_ = engine::AudioSource::AddListener(
      [this](const engine::AudioSource&, const engine::AudioEvent& e) {
        Record r = Make("sound");
        r["kind"] = AudioKindName(e.kind);
        r["clip"] = e.clip;
        r["volume"] = Millis(e.volume);
        r["loop"] = e.loop;
        r["mute"] = e.mute;
        Emit(std::move(r));
      });
  game_->SetActionObservers([this](const ScriptAction& a) { ActionStarting(a); },
                            [this](const ScriptAction& a) { ActionDone(a); });
  // Polling goes first, so the records of a frame have reached the sink by the time the caller's
  // hook looks at the game.
  game_->SetFrameObserver([this] {
    Poll();
    if (options_.afterFrame) options_.afterFrame();
  });

  auto& refs = game_->refs();
  // Builds a getter from a pointer to a UIManager field. The manager and the field are looked up
  // again on each call instead of caching the object, so a panel that is missing now yields null
  // and counts as hidden. The captured reference belongs to the game, so the getters may be called
  // only while the game exists.
  auto panel = [&refs](engine::Ref<engine::GameObject> game::UIManager::*field) {
    return [&refs, field]() -> engine::GameObject* {
      return refs.uiManager ? (refs.uiManager->*field).get() : nullptr;
    };
  };
  // The names given here are fallbacks, used for a panel whose object cannot be found when the
  // observers are installed.
  panels_ = {
      {"SettingsPanel", panel(&game::UIManager::settingsPanel)},
      {"GameWinPanel", panel(&game::UIManager::gameWinPanel)},
      {"GameLosePanel", panel(&game::UIManager::gameLosePanel)},
      {"ExitPanel", panel(&game::UIManager::exitPanel)},
      {"HardLevelPanel", panel(&game::UIManager::hardLevelPanel)},
      {"MilestonePanel", panel(&game::UIManager::milestonePanel)},
      {"TutorialHand",
       [&refs]() -> engine::GameObject* {
         return refs.tutorialManager ? refs.tutorialManager->tutorialHand.get() : nullptr;
       }},
      // The hint's answers other than the hand: no winning order, or no hint this time.
      {"HintPanel",
       [&refs]() -> engine::GameObject* {
         return refs.hintManager ? refs.hintManager->noWinPanel.get() : nullptr;
       }},
      {"NoHintText",
       [&refs]() -> engine::GameObject* {
         return refs.hintManager ? refs.hintManager->noHintText.get() : nullptr;
       }},
  };
  // An object that already exists lends its own name to the watch, and later records use that name
  // even if the object is renamed or replaced.
  for (auto& watch : panels_) {
    if (engine::GameObject* o = watch.object()) watch.name = o->name;
  }
}

// Emitted before the action runs, so the records it causes follow it in the stream.
void Simulator::ActionStarting(const ScriptAction& action) {
  Record r = Make("action");
  r["line"] = action.line;
  r["action"] = action.verb;
  // Arguments are placed beside the fixed fields and not nested, so an argument named "type", "t",
  // "line" or "action" would overwrite that field.
  for (auto& [key, value] : action.args.items()) r[key] = value;
  Emit(std::move(r));
}

void Simulator::ActionDone(const ScriptAction& action) {
  // Set-up actions come before the game's first frame: nothing to poll yet.
  const ActionSyntax* syntax = FindAction(action.verb);
  // A verb without a syntax entry is polled like an ordinary action.
  if (!syntax || !syntax->beforeStart) Poll();
}

// Zero until the game pointer is set, which covers store writes made while the game is still being
// constructed.
double Simulator::Now() const { return game_ ? Millis(game_->scene().clock().time) : 0.0; }

// The time is stamped here and not in Emit, so a record should be made at the moment it describes.
Simulator::Record Simulator::Make(const char* type) const {
  Record r;
  r["type"] = type;
  r["t"] = Now();
  return r;
}

void Simulator::Emit(Record record) {
  // With an empty sink the records are dropped, yet polling and result tracking go on, so State
  // can still be asked for.
  if (sink_) sink_(record);
}

void Simulator::OnEvent(std::string_view name, std::optional<bool> argument) {
  if (name == game::GameEvents::ActionStartGame.name()) {
    // A new level start forgets the previous outcome. The flags are otherwise only ever set, so an
    // outcome stays known until the next start.
    completeFired_ = winFired_ = loseFired_ = false;
    resultAt_ = -1.0;
  }
  bool complete = name == game::GameEvents::ActionGameComplete.name();
  bool lose = name == game::GameEvents::ActionGameLose.name();
  // Only the first result sets the time: a completion at 12.5 followed by a loss at 14.0 leaves
  // 12.5. The win event sets its flag but not the time.
  if ((complete || lose) && resultAt_ < 0.0) resultAt_ = Now();
  completeFired_ = completeFired_ || complete;
  loseFired_ = loseFired_ || lose;
  winFired_ = winFired_ || name == game::GameEvents::ActionGameWin.name();
  Record r = Make("event");
  r["name"] = std::string(name);
  if (argument) r["value"] = *argument;
  // Sent after the flags are updated, so a sink that asks for State on this record already sees
  // the new result.
  Emit(std::move(r));
}

void Simulator::OnStoreWrite(const StoreWrite& write) {
  Record r = Make("store");
  r["op"] = StoreWriteKindName(write.kind);
  // A flush concerns the whole store and has no key. A write holding neither a string nor a 64-bit
  // integer gets no "value" field.
  if (write.kind != StoreWrite::Kind::Flush) r["key"] = write.key;
  if (auto* text = std::get_if<std::string>(&write.value)) r["value"] = *text;
  if (auto* number = std::get_if<std::int64_t>(&write.value)) r["value"] = *number;
  Emit(std::move(r));
}

void Simulator::Poll() {
  // The records are out once emitted: the recording services' lists are emptied, so a long run
  // keeps none of them.
  auto& recording = engine::Services::Recording();
  const auto& reports = recording.analytics.reports();
  for (; analyticsSeen_ < reports.size(); ++analyticsSeen_) {
    const auto& report = reports[analyticsSeen_];
    Record r = Make("analytics");
    bool start = report.kind == engine::AnalyticsReport::Kind::LevelStart;
    r["report"] = start ? "levelStart" : "levelFinished";
    r["level"] = report.levelName;
    // Completion and score are reported for a finished level only; a start record leaves them out.
    if (!start) {
      r["completed"] = report.completed;
      r["score"] = report.score;
    }
    Emit(std::move(r));
  }
  const auto& impulses = recording.haptics.impulses();
  for (; hapticsSeen_ < impulses.size(); ++hapticsSeen_) {
    Record r = Make("haptic");
    r["impulse"] = engine::HapticImpulseName(impulses[hapticsSeen_]);
    Emit(std::move(r));
  }
  recording.analytics.Clear();
  recording.haptics.Clear();
  // The counters must return to zero together with the lists. After three reports, a counter left
  // at 3 would make the next poll pass over the first three new ones.
  analyticsSeen_ = hapticsSeen_ = 0;
  PollPanels();
}

// Reports changes and not states: each watch remembers what was last seen and starts as hidden, so
// a panel that stays closed emits nothing. One that opens and closes between two polls leaves no
// record either.
void Simulator::PollPanels() {
  for (auto& watch : panels_) {
    engine::GameObject* o = watch.object();
    // A missing object counts as hidden, and so does one whose parent is inactive. Being shown
    // therefore implies a non-null object, which the code below relies on.
    bool shown = o && o->activeInHierarchy();
    if (shown == watch.shown) continue;
    watch.shown = shown;
    Record r = Make("panel");
    r["name"] = watch.name;
    r["shown"] = shown;
    if (shown) {
      // What the panel says and shows: its labels and the pictures inside it.
      Record texts = Record::array(), images = Record::array();
      for (auto* text : o->GetComponentsInChildren<engine::Text>()) texts.push_back(text->text);
      for (auto* image : o->GetComponentsInChildren<engine::Image>()) {
        // The image on the panel object itself is its background, so only images on its children
        // are listed.
        if (image->gameObject() != o) images.push_back(image->sprite);
      }
      // Stays null until the first toggle is added, and null counts as empty below, so a panel
      // without toggles gets no such field.
      Record toggles;
      for (auto* toggle : o->GetComponentsInChildren<engine::Toggle>())
        toggles[toggle->gameObject()->name] = toggle->isOn();
      if (!texts.empty()) r["texts"] = std::move(texts);
      if (!images.empty()) r["images"] = std::move(images);
      if (!toggles.empty()) r["toggles"] = std::move(toggles);
      if (watch.name == "TutorialHand" && game_->refs().tutorialManager) {
        glm::vec3 at = game_->refs().tutorialManager->handScreenPosition();
        // Rounded to whole units, halves away from zero: 412.5 becomes 413.
        r["screen"] = {std::lround(at.x), std::lround(at.y)};
      }
    }
    Emit(std::move(r));
  }
}

Simulator::Record Simulator::State() {
  Record r = Make("state");
  r["level"] = LevelState();
  r["result"] = ResultState();
  // Null marks a level without a result, so a reader can tell it from one that ended at time 0.
  r["resultAt"] = resultAt_ >= 0.0 ? Record(resultAt_) : Record(nullptr);
  r["targets"] = TargetsState();
  r["docks"] = DocksState();
  r["stacks"] = StacksState();
  r["progress"] = game_->store().GetString(game::UserProfileConstant::KeyUserProgress);
  r["switches"] = SwitchesState();
  r["reminders"] = RemindersState();
  r["channels"] = ChannelsState();
  r["quit"] = game_->QuitRequested();
  return r;
}

Simulator::Record Simulator::LevelState() {
  Record level;
  const game::LevelManager* manager = game_->refs().levelManager;
  // Without level info the manager's current level name stands in.
  level["name"] = manager->levelInfo ? manager->levelInfo->levelNumber : manager->currentLevelName;
  level["file"] = manager->currentLevelNumberCycled;
  level["shown"] = manager->currentLevelNumberWithoutBonus;
  level["hard"] = manager->isHardLevel;
  return level;
}

std::string Simulator::ResultState() {
  const game::CoreGameplay* core = game_->refs().coreGameplay;
  // Loss is tested first, so a level with both a completion and a loss on record reads "lost". Hub
  // events and the gameplay flags are both consulted, and either is enough.
  if (loseFired_ || core->isGameOver) return "lost";
  if (winFired_ || completeFired_ || core->isGameComplete) return "won";
  return "playing";
}

Simulator::Record Simulator::TargetsState() {
  Record targets = Record::array();
  const game::LevelManager* manager = game_->refs().levelManager;
  // Returns an empty array and not null, so readers can loop over it without a check.
  if (!manager->levelInfo) return targets;
  for (const auto& ref : manager->levelInfo->allTargets) {
    const game::Target* target = ref.get();
    if (!target) continue;
    int filled = 0;
    // A null slot counts as a place but not as filled: five slots, one null and two occupied, give
    // 2 of 5.
    for (const auto& slot : target->slots) filled += slot && !slot->isEmpty ? 1 : 0;
    Record t;
    t["color"] = game::ColorTypeName(target->color);
    t["places"] = static_cast<int>(target->slots.size());
    t["filled"] = filled;
    t["landed"] = static_cast<int>(target->collectedPlates.size());
    targets.push_back(std::move(t));
  }
  return targets;
}

Simulator::Record Simulator::DocksState() {
  Record docks = Record::array();
  for (const auto& ref : game_->refs().coreGameplay->docks) {
    const game::Docks* dock = ref.get();
    if (!dock) continue;
    Record places = Record::array();
    for (const auto& place : dock->singleDockSlots) {
      if (!place || place->isEmpty) {
        // Null keeps an empty place in its position, so the array index stays the slot index.
        places.push_back(nullptr);
      } else {
        const game::SinglePlate* plate = place->singlePlate.get();
        // An occupied place whose plate is gone gets the NoColor name and not null, so it still
        // counts as used.
        places.push_back(game::ColorTypeName(plate ? plate->color : game::ColorType::NoColor));
      }
    }
    Record d;
    d["color"] = game::ColorTypeName(dock->color);
    d["places"] = std::move(places);
    d["locked"] = dock->isLocked;
    docks.push_back(std::move(d));
  }
  return docks;
}

Simulator::Record Simulator::StacksState() {
  // Runs before the book is read, because State can be called at a moment when no frame has just
  // ended.
  game_->runner().AfterFrame();
  Record stacks = Record::array();
  const StackBook& book = game_->runner().stacks();
  for (int i = 0; i < book.size(); ++i) {
    const StackBook::Entry& entry = book.entries()[static_cast<std::size_t>(i)];
    const game::Plate* plate = entry.plate.get();
    Record s;
    s["index"] = i;
    s["color"] = entry.color;
    bool played = !book.IsOnBoard(i);
    // The played test must come first: a played stack's plate may be null, and the pointer is
    // followed only for stacks on the board. The two flags below check it themselves.
    s["plates"] = played ? 0 : static_cast<int>(plate->singlePlates.size());
    s["gray"] = plate && plate->isGray;
    s["mystery"] = plate && plate->isMystery;
    // The partner is an index into this same array; a negative one means the stack has no twin and
    // is written as null.
    s["twin"] = entry.partner >= 0 ? Record(entry.partner) : Record(nullptr);
    s["played"] = played;
    stacks.push_back(std::move(s));
  }
  return stacks;
}

Simulator::Record Simulator::SwitchesState() {
  Record switches;
  switches["sfx"] = game::AudioManager::IsSoundEnabled();
  switches["haptic"] = game::AudioManager::IsHapticEnabled();
  switches["music"] = game::AudioManager::IsMusicEnabled();
  switches["colorSymbols"] = game::ColorSymbols::IsEnabled();
  switches["language"] = game::Strings::InUse();
  return switches;
}

Simulator::Record Simulator::RemindersState() {
  Record reminders = Record::array();
  for (const auto& n : engine::Services::Notifications().Scheduled()) {
    Record r;
    r["id"] = n.id;
    r["fireTime"] = n.fireTime.ToIsoString();
    r["title"] = n.title;
    r["text"] = n.text;
    r["channel"] = n.channelId;
    r["smallIcon"] = n.smallIcon;
    r["largeIcon"] = n.largeIcon;
    reminders.push_back(std::move(r));
  }
  return reminders;
}

Simulator::Record Simulator::ChannelsState() {
  Record channels = Record::array();
  for (const auto& c : engine::Services::Notifications().Channels()) {
    Record r;
    r["id"] = c.id;
    r["name"] = c.name;
    r["description"] = c.description;
    r["importance"] = c.importance;
    r["canBypassDnd"] = c.canBypassDnd;
    r["canShowBadge"] = c.canShowBadge;
    r["enableLights"] = c.enableLights;
    r["enableVibration"] = c.enableVibration;
    r["lockScreenVisibility"] = c.lockScreenVisibility;
    channels.push_back(std::move(r));
  }
  return channels;
}

}  // namespace platform
