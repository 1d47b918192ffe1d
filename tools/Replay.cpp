/*
 * Plays a list of taps on the headless game and on the solver's model side by side and records
 * where they differ. ReplayOnGame starts the game, lets it settle, then for each tap hits the
 * stack, taps the model, settles the game again and passes the model's state to Comparison.
 * Comparison reads targets, docks, stacks and trays from the live game and adds one line per
 * difference. The first tap with a difference ends the tapping, since later ones would start from
 * two different positions. Finally the game's win and loss events are checked against the model's
 * result, and its log is searched for problems.
 */
#include "tools/Replay.h"

#include <memory>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/content/LevelFiles.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/ui/GameEvents.h"
#include "platform/headless/HeadlessGame.h"
#include "tools/GameAtLevel.h"

namespace tools {
namespace {

struct WinWatch {
  int wins = 0;
  int losses = 0;
  void OnWin() { ++wins; }
  void OnLose() { ++losses; }
};

// Leaves out empty docks, so lists that differ only in where an empty dock sits print the same
// text. The cast to int makes the count print as a number, where a byte-sized type would be
// streamed as a character.
std::string DocksText(const std::vector<Dock>& docks) {
  std::ostringstream text;
  text << "[";
  bool first = true;
  for (const Dock& dock : docks) {
    if (dock.count == 0) continue;
    text << (first ? "" : ", ") << game::ColorTypeName(static_cast<game::ColorType>(dock.color))
         << " " << int(dock.count);
    first = false;
  }
  text << "]";
  return text.str();
}

// Keeps references to the game and the model, so both must outlive it. trays_ is the tray list as
// it stood at the start: the model's tray numbers index that list, while the game's own list
// changes as trays leave the board.
class Comparison {
 public:
  Comparison(platform::HeadlessGame& game, const Model& model,
             std::vector<engine::Ref<game::Tray>> trays)
      : game_(game), model_(model), trays_(std::move(trays)) {}

  void Compare(const State& state, const std::string& when, std::vector<std::string>& out) {
    const auto say = [&](const std::string& what) { out.push_back(when + ": " + what); };
    // Once the level is over the game clears its board; there is nothing left to compare.
    if (state.result != Result::Playing) return;
    game::CoreGameplay& core = *game_.refs().coreGameplay;
    {
      // state.target counts the targets already served: 12 targets with state.target at 4 leave 8,
      // which the game's list must match, current target included.
      const int left = static_cast<int>(model_.board().targets.size()) - state.target;
      const int gameLeft = static_cast<int>(core.allTargets().size());
      if (left != gameLeft)
        say("targets left: model " + std::to_string(left) + ", game " + std::to_string(gameLeft));
      int filled = 0;
      // Without a current target the count stays 0, and the model must then say 0 as well.
      if (game::Target* target = core.currentTarget.get()) {
        for (auto& slot : target->slots) filled += slot && !slot->isEmpty ? 1 : 0;
      }
      if (filled != state.filled)
        say("current target filled: model " + std::to_string(state.filled) + ", game " +
            std::to_string(filled));
      std::vector<Dock> docks;
      for (auto& dock : core.docks) {
        // A null dock still adds an empty entry, so both lists keep the same positions.
        Dock d;
        if (dock) {
          for (auto& place : dock->singleDockSlots) d.count += place && !place->isEmpty ? 1 : 0;
          d.color = static_cast<std::uint8_t>(dock->color);
        }
        docks.push_back(d);
      }
      if (docks != state.docks)
        say("docks: model " + DocksText(state.docks) + ", game " + DocksText(docks));
    }
    // Stacks by the script runner's numbering, as the model numbers them: a stack left standing
    // by a part-way placement keeps its predecessor's number.
    game_.runner().AfterFrame();
    const platform::StackBook& book = game_.runner().stacks();
    for (std::size_t s = 0; s < state.plates.size() && s < std::size_t(book.size()); ++s) {
      const game::Plate* plate = book.StandingAt(static_cast<int>(s));
      // A clicked plate counts as played even if it still stands in the book, as the model marks a
      // stack played at the tap.
      const bool gamePlayed = !plate || plate->isClicked;
      const std::string name = "stack " + std::to_string(s);
      if (gamePlayed != state.played(static_cast<int>(s))) {
        say(name + ": model " + (state.played(static_cast<int>(s)) ? "played" : "standing") +
            ", game " + (gamePlayed ? "played" : "standing"));
        // Gray and hidden say nothing useful about a stack that only one side still has, so one
        // line is enough.
        continue;
      }
      if (gamePlayed) continue;
      // The two flags are known to differ here, so the model's answer is written as the opposite
      // of the game's.
      if (plate->isGray != state.has(static_cast<int>(s), State::kGray))
        say(name + ": gray: model " + (plate->isGray ? "no" : "yes") + ", game " +
            (plate->isGray ? "yes" : "no"));
      if (plate->isMystery != state.has(static_cast<int>(s), State::kHidden))
        say(name + ": hidden: model " + (plate->isMystery ? "no" : "yes") + ", game " +
            (plate->isMystery ? "yes" : "no"));
    }
    for (std::size_t t = 0; t < trays_.size() && t < state.trayFlags.size(); ++t) {
      const game::Tray* tray = trays_[t].get();
      const bool modelPresent = state.trayFlags[t] & State::kPresent;
      bool gamePresent = false;
      // A tray is on the board when the game's current list still holds that same object, so its
      // place in the list doesn't matter.
      for (auto& listed : game_.refs().levelManager->levelInfo->allTrays)
        gamePresent = gamePresent || listed.get() == tray;
      if (modelPresent != gamePresent)
        say("tray " + std::to_string(t) + ": model " + (modelPresent ? "on the board" : "gone") +
            ", game " + (gamePresent ? "on the board" : "gone"));
      if (tray && gamePresent && tray->isMystery != ((state.trayFlags[t] & State::kClosed) != 0))
        say("tray " + std::to_string(t) + ": closed: model " + (tray->isMystery ? "no" : "yes") +
            ", game " + (tray->isMystery ? "yes" : "no"));
    }
  }

 private:
  platform::HeadlessGame& game_;
  const Model& model_;
  std::vector<engine::Ref<game::Tray>> trays_;
};

}  // namespace

ReplayReport ReplayOnGame(const std::string& levelText, int levelNumber, const Model& model,
                          const std::vector<int>& taps) {
  // The game keeps process-wide state (the event hub, the services, the log's sinks, the current
  // scene): one replay at a time, whichever thread asks.
  static std::mutex oneGameAtATime;
  std::lock_guard<std::mutex> lock(oneGameAtATime);
  ReplayReport report;
  engine::Log::SetStderrEnabled(false);
  // Made before the game, so that messages logged while the game is being built are recorded too.
  engine::RecordingLogSink log;
  engine::MemoryKeyValueStore store;
  StartAtLevel(store, levelNumber, /*mechanicsUnlocked=*/false);
  platform::HeadlessOptions options;
  options.store = &store;
  platform::HeadlessGame game(ContentAtLevel(levelText, levelNumber), options);
  WinWatch watch;
  game::GameEvents::ActionGameWin.Subscribe(&watch, &WinWatch::OnWin);
  game::GameEvents::ActionGameLose.Subscribe(&watch, &WinWatch::OnLose);

  platform::ScriptRunner& runner = game.runner();
  game.Start();
  // The level info and the stacks are read only after the game has come to rest; the check below
  // depends on this.
  runner.Settle();
  game::LevelManager* manager = game.refs().levelManager;
  if (!manager || !manager->levelInfo || runner.stacks().size() == 0)
    throw std::runtime_error("the game built no level from it");
  Comparison comparison(game, model, manager->levelInfo->allTrays);
  State state = model.Start();
  comparison.Compare(state, "at the start", report.disagreements);

  // A difference found at the start already keeps the first tap from being made.
  for (std::size_t i = 0; i < taps.size() && report.disagreements.empty(); ++i) {
    const int stack = taps[i];
    const std::string when =
        "tap " + std::to_string(i + 1) + " (stack " + std::to_string(stack) + ")";
    // The game is hit first: if it has no such stack, the replay stops before the model takes the
    // tap.
    if (!runner.HitStack(stack)) {
      report.disagreements.push_back(when + ": the game has no such stack");
      break;
    }
    model.Tap(state, stack);
    // Failing to settle is itself a disagreement, so the loop ends after this comparison.
    if (!runner.Settle()) report.disagreements.push_back(when + ": the game did not come to rest");
    comparison.Compare(state, when, report.disagreements);
    // Once the model's level is over, any taps left in the list are ignored.
    if (state.result != Result::Playing) break;
  }
  runner.Settle();
  const bool modelWon = state.result == Result::Won;
  // Exactly one win event and no loss is required. One of each gives won false and lost true.
  report.won = watch.wins == 1 && watch.losses == 0;
  report.lost = watch.losses > 0;
  const bool modelLost = state.result == Result::Lost;
  // The outcome is compared only when nothing differed earlier, and a loss mismatch keeps the win
  // check below from adding a second line. If the taps run out in mid-level, both sides must
  // report neither a win nor a loss.
  if (report.disagreements.empty() && modelLost != report.lost) {
    report.disagreements.push_back(std::string("after the last tap: model ") +
                                   (modelLost ? "lost" : "not lost") + ", game " +
                                   (report.lost ? "lost" : "not lost"));
  }
  if (report.disagreements.empty() && modelWon != report.won) {
    report.disagreements.push_back(std::string("after the last tap: model ") +
                                   (modelWon ? "won" : "not won") + ", game " +
                                   (report.won ? "won" : "not won"));
  }
  for (const auto& line : log.lines()) {
    // Every level other than Info is kept, so a single warning is enough to make ok() false.
    if (line.level != engine::LogLevel::Info)
      report.logProblems.push_back(std::string(engine::LogLevelName(line.level)) + ": " +
                                   line.text);
  }
  // The hub holds a pointer to the local watch, which is gone once this function returns.
  game::GameEvents::ActionGameWin.Unsubscribe(&watch, &WinWatch::OnWin);
  game::GameEvents::ActionGameLose.Unsubscribe(&watch, &WinWatch::OnLose);
  return report;
}

}  // namespace tools
