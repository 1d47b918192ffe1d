#pragma once
// The headless simulator: plays a script against the real game (HeadlessGame) and reports every
// observable happening as one JSON record, in the order they happen. Record types: action (a
// script action as it starts), event (an event hub fire), analytics, sound, haptic, log, panel
// (shown or hidden), store (a write to the key-value store) and, after the script, state. Every
// record has "type" first and "t" (game time in seconds, to the millisecond) second; the README's
// "The simulator" section shows one of each.
//
// The simulator owns the process-wide observers (event hub, log, audio) while it lives.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/storage/JsonValue.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/headless/ObservedKeyValueStore.h"
#include "platform/script/Script.h"

namespace platform {

struct SimulatorOptions {
  engine::KeyValueStore* store = nullptr;  // not owned; nullptr: a fresh memory store
  std::uint64_t seed = 1;
  int fps = 60;
  std::string notificationSettingsFile;  // empty: the bundled asset
  // Called after every frame once its records are out, for checks that look at the game between
  // frames (the soak of random play). Empty: none.
  std::function<void()> afterFrame;
};

class Simulator {
 public:
  using Record = engine::Json;
  using Sink = std::function<void(const Record&)>;

  Simulator(std::unique_ptr<game::GameContent> content, SimulatorOptions options, Sink sink);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Runs the script's set-up actions, builds the game, runs its first frame before the first
  // action that needs it (or at the end, when none does), then every action in order; last it
  // emits the state record. One run per simulator. Throws ScriptError, naming the line, for an
  // action that cannot be run on the level as built (a stack index past its last stack).
  void Run(const Script& script);

  // The state record as of now (also what Run emits last). Needs the game (after Run began).
  Record State();

  // The game, once Run has built it.
  HeadlessGame& game() { return *game_; }
  bool hasGame() const { return game_ != nullptr; }

 private:
  struct PanelWatch {
    std::string name;
    std::function<engine::GameObject*()> object;
    bool shown = false;
  };

  void ActionStarting(const ScriptAction& action);
  void ActionDone(const ScriptAction& action);

  void Build();
  void InstallObservers();

  Record Make(const char* type) const;
  void Emit(Record record);
  double Now() const;
  void OnEvent(std::string_view name, std::optional<bool> argument);
  void OnStoreWrite(const StoreWrite& write);
  // What the game recorded since the last poll: analytics, haptics, panels, stack memos.
  void Poll();
  void PollPanels();

  Record LevelState();
  std::string ResultState();
  Record TargetsState();
  Record DocksState();
  Record StacksState();
  Record SwitchesState();
  Record RemindersState();
  Record ChannelsState();

  std::unique_ptr<game::GameContent> content_;
  SimulatorOptions options_;
  Sink sink_;
  engine::MemoryKeyValueStore ownStore_;
  std::unique_ptr<ObservedKeyValueStore> store_;
  std::unique_ptr<HeadlessGame> game_;
  HeadlessOptions headless_;

  int logSink_ = -1;
  int audioListener_ = -1;
  std::size_t analyticsSeen_ = 0;
  std::size_t hapticsSeen_ = 0;
  std::vector<PanelWatch> panels_;
  // What the event hub announced for the level being played (reset by ActionStartGame).
  bool completeFired_ = false, winFired_ = false, loseFired_ = false;
  double resultAt_ = -1.0;  // when the level was won (ActionGameComplete) or lost; -1: not yet
};

// Collects records into a vector; for tests.
struct RecordCollector {
  std::vector<Simulator::Record> records;
  Simulator::Sink sink() {
    return [this](const Simulator::Record& r) { records.push_back(r); };
  }
};

}  // namespace platform
