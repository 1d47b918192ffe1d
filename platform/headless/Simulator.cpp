#include "platform/headless/Simulator.h"

#include <stdexcept>

#include <cmath>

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
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"

namespace platform {

namespace {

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

// Values a front-end would show with a few decimals; the full float noise only hides the change.
double Rounded(double value, double unit) { return std::round(value / unit) * unit; }

}  // namespace

Simulator::Simulator(std::unique_ptr<game::GameContent> content, SimulatorOptions options,
                     Sink sink)
    : content_(std::move(content)), options_(options), sink_(std::move(sink)) {
  engine::KeyValueStore& inner = options_.store ? *options_.store : ownStore_;
  store_ = std::make_unique<ObservedKeyValueStore>(
      inner, [this](const StoreWrite& w) { OnStoreWrite(w); });
  headless_.store = store_.get();
  headless_.seed = options_.seed;
  headless_.fps = options_.fps;
}

Simulator::~Simulator() {
  if (logSink_ >= 0) engine::Log::RemoveSink(logSink_);
  if (audioListener_ >= 0) engine::AudioSource::RemoveListener(audioListener_);
  game::GameEvents::SetFireObserver({});
  store_->SetObserver({});
  if (game_) game_->SetFrameObserver({});
  game_.reset();
}

const std::vector<Simulator::ActionRunner>& Simulator::Runners() {
  static const std::vector<ActionRunner> runners = {
      {"tap", &Simulator::RunTap},       {"hit", &Simulator::RunHit},
      {"touch", &Simulator::RunTouch},   {"lift", &Simulator::RunLift},
      {"wait", &Simulator::RunWait},     {"settle", &Simulator::RunSettle},
      {"next", &Simulator::RunNext},     {"replay", &Simulator::RunReplay},
      {"skip", &Simulator::RunSkip},     {"play-hard", &Simulator::RunPlayHard},
      {"back", &Simulator::RunBack},     {"settings", &Simulator::RunSettings},
      {"toggle", &Simulator::RunToggle}, {"resume", &Simulator::RunResume},
      {"focus", &Simulator::RunFocus},   {"quit", &Simulator::RunQuit},
      {"clock", &Simulator::RunClock},   {"screen", &Simulator::RunScreen},
  };
  return runners;
}

void Simulator::Run(const Script& script) {
  std::size_t next = 0;
  // Set-up actions shape the game before it is built.
  for (; next < script.actions.size(); ++next) {
    const ScriptAction& action = script.actions[next];
    const ActionSyntax* syntax = FindAction(action.verb);
    if (!syntax || !syntax->beforeStart) break;
    RunAction(script, action);
  }
  Build(script);
  for (; next < script.actions.size() && !quit_; ++next) RunAction(script, script.actions[next]);
  EnsureStarted();
  Poll();
  Emit(State());
}

void Simulator::Build(const Script&) {
  // The content moved into the first game; a second run would build on nothing.
  if (!content_) throw std::logic_error("a simulator runs one script; make a new one for the next");
  game_ = std::make_unique<HeadlessGame>(std::move(content_), headless_);
  if (hasSafeArea_)
    engine::Screen::SetSafeArea({safeArea_[0], safeArea_[1], safeArea_[2], safeArea_[3]});
  using Notification::Scripts::NotificationSettings;
  NotificationSettings::ResetForTests();
  if (!options_.notificationSettingsFile.empty())
    NotificationSettings::OverridePath(options_.notificationSettingsFile);
  InstallObservers();
}

void Simulator::InstallObservers() {
  // The game's construction cleared the hub, so the observer goes on after it.
  game::GameEvents::SetFireObserver(
      [this](std::string_view name, std::optional<bool> argument) { OnEvent(name, argument); });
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
        r["volume"] = Rounded(e.volume, 0.001);
        r["loop"] = e.loop;
        r["mute"] = e.mute;
        Emit(std::move(r));
      });
  game_->SetFrameObserver([this] { Poll(); });

  auto& refs = game_->refs();
  auto panel = [&refs](engine::Ref<engine::GameObject> game::UIManager::*field) {
    return [&refs, field]() -> engine::GameObject* {
      return refs.uiManager ? (refs.uiManager->*field).get() : nullptr;
    };
  };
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
  };
  for (auto& watch : panels_) {
    if (engine::GameObject* o = watch.object()) watch.name = o->name;
  }
}

void Simulator::EnsureStarted() {
  if (started_) return;
  started_ = true;
  game_->Start();
}

void Simulator::RunAction(const Script& script, const ScriptAction& action) {
  const ActionSyntax* syntax = FindAction(action.verb);
  if (game_ && syntax && syntax->startsGame) EnsureStarted();
  Record r = Make("action");
  r["line"] = action.line;
  r["action"] = action.verb;
  for (auto& [key, value] : action.args.items()) r[key] = value;
  Emit(std::move(r));
  for (const auto& runner : Runners()) {
    if (action.verb == runner.verb) {
      (this->*runner.run)(script, action);
      if (!game_) return;
      Poll();
      if (engine::Services::Recording().application.quitRequested() && !quit_) {
        // As a front-end would: the frame that asked to quit is the last one.
        quit_ = true;
        game_->Frame();
      }
      return;
    }
  }
  throw ScriptError(script.source, action.line, action.verb + ": this simulator cannot run it");
}

int Simulator::CheckedStack(const Script& script, const ScriptAction& action) {
  int index = action.args.at("index").get<int>();
  int count = static_cast<int>(game_->builtStacks().size());
  if (index >= count) {
    std::string range = count == 0
                            ? "no stacks"
                            : std::to_string(count) + " stacks, 0 to " + std::to_string(count - 1);
    throw ScriptError(
        script.source, action.line,
        action.verb + " " + std::to_string(index) + ": the level as built has " + range);
  }
  return index;
}

void Simulator::RunTap(const Script& script, const ScriptAction& action) {
  int index = CheckedStack(script, action);
  if (!game_->Tap(index)) {
    engine::Log::Warning("sim: tap " + std::to_string(index) +
                         ": that stack has left the board; nothing touched");
  }
}

void Simulator::RunHit(const Script& script, const ScriptAction& action) {
  int index = CheckedStack(script, action);
  if (!game_->Hit(index)) {
    engine::Log::Warning("sim: hit " + std::to_string(index) +
                         ": that stack has left the board; nothing hit");
  }
}

void Simulator::RunTouch(const Script&, const ScriptAction& action) {
  lastTouch_ = {action.args.at("x").get<float>(), action.args.at("y").get<float>()};
  game_->Touch(0, lastTouch_);
  game_->Frame();
}

void Simulator::RunLift(const Script&, const ScriptAction&) {
  game_->Lift(0, lastTouch_);
  game_->Frame();
}

void Simulator::RunWait(const Script&, const ScriptAction& action) {
  game_->Advance(action.args.at("seconds").get<double>());
}

void Simulator::RunSettle(const Script&, const ScriptAction&) {
  if (!game_->Settle(60.0)) engine::Log::Warning("sim: settle: still busy after 60 s");
}

void Simulator::RunNext(const Script&, const ScriptAction&) {
  game_->refs().levelManager->LoadNewLevel();
}

void Simulator::RunReplay(const Script&, const ScriptAction&) {
  // The panels' replay control: the button sound, the restart event, then the reload.
  game_->refs().uiManager->ReplayCallback();
}

void Simulator::RunSkip(const Script&, const ScriptAction&) {
  game_->refs().levelManager->SkipLevel();
}

void Simulator::RunPlayHard(const Script&, const ScriptAction&) {
  game_->refs().levelManager->PlayHardLevel();
}

void Simulator::RunBack(const Script&, const ScriptAction&) {
  game_->scene().GetSystem<engine::InputSystem>().QueueKeyDown(engine::Key::Escape);
  game_->Frame();
}

void Simulator::ClickButton(const char* verb, const std::string& name) {
  // Scene::Find sees only what is on screen, as a player does.
  engine::GameObject* o = game_->scene().Find(name);
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!button || !button->IsInteractable()) {
    engine::Log::Warning(std::string("sim: ") + verb + ": no " + name +
                         " on screen; nothing clicked");
    return;
  }
  button->Click();
}

void Simulator::RunSettings(const Script&, const ScriptAction&) {
  ClickButton("settings", "SettingsButton");
}

void Simulator::RunResume(const Script&, const ScriptAction&) {
  ClickButton("resume", "ResumeButton");
}

void Simulator::RunToggle(const Script&, const ScriptAction& action) {
  const std::string which = action.args.at("switch").get<std::string>();
  const bool on = action.args.at("to").get<std::string>() == "on";
  if (which == "music") {
    if (auto* audio = game::AudioManager::Instance()) audio->SetMusicEnable(on);
    return;
  }
  const std::string name = which == "sfx" ? "ToggleSFX" : "ToggleHaptic";
  engine::GameObject* o = game_->scene().Find(name);
  auto* toggle = o ? o->GetComponent<engine::Toggle>() : nullptr;
  if (!toggle || !toggle->IsInteractable()) {
    engine::Log::Warning("sim: toggle " + which + ": no " + name +
                         " on screen (open the settings first)");
    return;
  }
  toggle->SetIsOn(on);
}

void Simulator::RunFocus(const Script&, const ScriptAction& action) {
  auto* controller =
      game_->scene().FindObjectOfType<Notification::Scripts::NotificationController>(true);
  if (!controller) {
    engine::Log::Warning("sim: focus: the scene has no notification controller");
    return;
  }
  controller->OnApplicationFocus(action.args.at("focused").get<bool>());
}

void Simulator::RunQuit(const Script&, const ScriptAction&) {
  auto* controller =
      game_->scene().FindObjectOfType<Notification::Scripts::NotificationController>(true);
  if (controller) {
    controller->SetNotificationOnApplicationQuit();
  } else {
    engine::Services::Application().Quit();
  }
}

void Simulator::RunClock(const Script&, const ScriptAction& action) {
  auto at = engine::LocalDateTime::ParseIso(action.args.at("at").get<std::string>());
  if (at) engine::Services::Recording().clock.Set(*at);
}

void Simulator::RunScreen(const Script&, const ScriptAction& action) {
  headless_.screenWidth = action.args.at("width").get<int>();
  headless_.screenHeight = action.args.at("height").get<int>();
  hasSafeArea_ = action.args.contains("safeX");
  if (hasSafeArea_) {
    safeArea_[0] = action.args.at("safeX").get<float>();
    safeArea_[1] = action.args.at("safeY").get<float>();
    safeArea_[2] = action.args.at("safeWidth").get<float>();
    safeArea_[3] = action.args.at("safeHeight").get<float>();
  }
}

double Simulator::Now() const { return game_ ? Rounded(game_->scene().clock().time, 0.001) : 0.0; }

Simulator::Record Simulator::Make(const char* type) const {
  Record r;
  r["type"] = type;
  r["t"] = Now();
  return r;
}

void Simulator::Emit(Record record) {
  if (sink_) sink_(record);
}

void Simulator::OnEvent(std::string_view name, std::optional<bool> argument) {
  if (name == game::GameEvents::ActionStartGame.name()) {
    completeFired_ = winFired_ = loseFired_ = false;
    resultAt_ = -1.0;
  }
  bool complete = name == game::GameEvents::ActionGameComplete.name();
  bool lose = name == game::GameEvents::ActionGameLose.name();
  if ((complete || lose) && resultAt_ < 0.0) resultAt_ = Now();
  completeFired_ = completeFired_ || complete;
  loseFired_ = loseFired_ || lose;
  winFired_ = winFired_ || name == game::GameEvents::ActionGameWin.name();
  Record r = Make("event");
  r["name"] = std::string(name);
  if (argument) r["value"] = *argument;
  Emit(std::move(r));
}

void Simulator::OnStoreWrite(const StoreWrite& write) {
  Record r = Make("store");
  r["op"] = StoreWriteKindName(write.kind);
  if (write.kind != StoreWrite::Kind::Flush) r["key"] = write.key;
  if (auto* text = std::get_if<std::string>(&write.value)) r["value"] = *text;
  if (auto* number = std::get_if<std::int64_t>(&write.value)) r["value"] = *number;
  Emit(std::move(r));
}

void Simulator::Poll() {
  auto& recording = engine::Services::Recording();
  const auto& reports = recording.analytics.reports();
  for (; analyticsSeen_ < reports.size(); ++analyticsSeen_) {
    const auto& report = reports[analyticsSeen_];
    Record r = Make("analytics");
    bool start = report.kind == engine::AnalyticsReport::Kind::LevelStart;
    r["report"] = start ? "levelStart" : "levelFinished";
    r["level"] = report.levelName;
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
  PollPanels();
  RememberStacks();
  if (options_.afterFrame) options_.afterFrame();
}

void Simulator::PollPanels() {
  for (auto& watch : panels_) {
    engine::GameObject* o = watch.object();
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
        if (image->gameObject() != o) images.push_back(image->sprite);
      }
      Record toggles;
      for (auto* toggle : o->GetComponentsInChildren<engine::Toggle>())
        toggles[toggle->gameObject()->name] = toggle->isOn();
      if (!texts.empty()) r["texts"] = std::move(texts);
      if (!images.empty()) r["images"] = std::move(images);
      if (!toggles.empty()) r["toggles"] = std::move(toggles);
      if (watch.name == "TutorialHand" && game_->refs().tutorialManager) {
        glm::vec3 at = game_->refs().tutorialManager->handScreenPosition();
        r["screen"] = {std::lround(at.x), std::lround(at.y)};
      }
    }
    Emit(std::move(r));
  }
}

void Simulator::RememberStacks() {
  // Colours and partners of the stacks as long as they live, so the state can still name them
  // after they have left the board.
  const auto& built = game_->builtStacks();
  const void* build = built.empty() ? nullptr : static_cast<const void*>(built.data());
  if (build != memoBuild_ || stackMemo_.size() != built.size()) {
    memoBuild_ = build;
    stackMemo_.assign(built.size(), {});
  }
  for (std::size_t i = 0; i < built.size(); ++i) {
    const game::Plate* plate = built[i].get();
    if (!plate) continue;
    stackMemo_[i].color = game::ColorTypeName(plate->colorInfo);
    stackMemo_[i].partner = -1;
    if (const game::Plate* twin = plate->twin.get()) {
      for (std::size_t j = 0; j < built.size(); ++j) {
        if (built[j].get() == twin) stackMemo_[i].partner = static_cast<int>(j);
      }
    }
  }
}

Simulator::Record Simulator::State() {
  Record r = Make("state");
  r["level"] = LevelState();
  r["result"] = ResultState();
  r["resultAt"] = resultAt_ >= 0.0 ? Record(resultAt_) : Record(nullptr);
  r["targets"] = TargetsState();
  r["docks"] = DocksState();
  r["stacks"] = StacksState();
  r["progress"] = game_->store().GetString(game::UserProfileConstant::KeyUserProgress);
  r["switches"] = SwitchesState();
  r["reminders"] = RemindersState();
  r["channels"] = ChannelsState();
  r["quit"] = engine::Services::Recording().application.quitRequested();
  return r;
}

Simulator::Record Simulator::LevelState() {
  Record level;
  const game::LevelManager* manager = game_->refs().levelManager;
  level["name"] = manager->levelInfo ? manager->levelInfo->levelNumber : manager->currentLevelName;
  level["file"] = manager->currentLevelNumberCycled;
  level["shown"] = manager->currentLevelNumberWithoutBonus;
  level["hard"] = manager->isHardLevel;
  return level;
}

std::string Simulator::ResultState() {
  const game::CoreGameplay* core = game_->refs().coreGameplay;
  if (loseFired_ || core->isGameOver) return "lost";
  if (winFired_ || completeFired_ || core->isGameComplete) return "won";
  return "playing";
}

Simulator::Record Simulator::TargetsState() {
  Record targets = Record::array();
  const game::LevelManager* manager = game_->refs().levelManager;
  if (!manager->levelInfo) return targets;
  for (const auto& ref : manager->levelInfo->allTargets) {
    const game::Target* target = ref.get();
    if (!target) continue;
    int filled = 0;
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
        places.push_back(nullptr);
      } else {
        const game::SinglePlate* plate = place->singlePlate.get();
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
  RememberStacks();
  Record stacks = Record::array();
  const auto& built = game_->builtStacks();
  for (std::size_t i = 0; i < built.size(); ++i) {
    const game::Plate* plate = built[i].get();
    const StackMemo& memo = stackMemo_[i];
    Record s;
    s["index"] = static_cast<int>(i);
    s["color"] = plate ? game::ColorTypeName(plate->colorInfo) : memo.color;
    bool played = !plate || plate->isClicked;
    s["plates"] = played ? 0 : static_cast<int>(plate->singlePlates.size());
    s["gray"] = plate && plate->isGray;
    s["mystery"] = plate && plate->isMystery;
    s["twin"] = memo.partner >= 0 ? Record(memo.partner) : Record(nullptr);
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
