#include "game/ui/HintManager.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/level/SaveJson.h"
#include "game/presentation/PanelAnimation.h"
#include "game/ui/GameEvents.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

// How long "no hint this time" stays up, in seconds of game time.
constexpr double kNoHintShown = 2.5;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool Contains(const std::vector<engine::Ref<Tray>>& list, const Tray* tray) {
  for (const auto& listed : list) {
    if (listed.get() == tray) return true;
  }
  return false;
}

// What the board shows of a state: a played stack and a vanished tray keep no flags on the board,
// though the model may still carry them.
solver::State Shown(solver::State state) {
  for (std::size_t s = 0; s < state.plates.size(); ++s) {
    if (state.plates[s] == 0) state.stackFlags[s] = 0;
  }
  for (std::uint8_t& flags : state.trayFlags) {
    if (!(flags & solver::State::kPresent)) flags = 0;
  }
  return state;
}

int Unsent(const Plate& stack) {
  int n = 0;
  for (const auto& single : stack.singlePlates) n += single && !single->isSent ? 1 : 0;
  return n;
}

}  // namespace

HintManager* HintManager::instance = nullptr;

void HintManager::Awake() {
  instance = this;
  GameEvents::ActionStartGame.Subscribe(this, &HintManager::OnStartGame);
  GameEvents::ActionGameWin.Subscribe(this, &HintManager::OnLevelOver);
  GameEvents::ActionGameLose.Subscribe(this, &HintManager::OnLevelOver);
  GameEvents::ActionGameReset.Subscribe(this, &HintManager::OnLevelOver);
  ShowControl(false);
}

void HintManager::OnDestroy() {
  GameEvents::ActionStartGame.Unsubscribe(this, &HintManager::OnStartGame);
  GameEvents::ActionGameWin.Unsubscribe(this, &HintManager::OnLevelOver);
  GameEvents::ActionGameLose.Unsubscribe(this, &HintManager::OnLevelOver);
  GameEvents::ActionGameReset.Unsubscribe(this, &HintManager::OnLevelOver);
  if (instance == this) instance = nullptr;
}

// The model is laid out from the build's snapshot, the record the board was built from, with the
// docks this level unlocks; the trays are taken now, before any of them vanishes.
void HintManager::OnStartGame() {
  Clear();
  model_.reset();
  trays_.clear();
  inPlay_ = false;
  LevelManager* manager = LevelManager::instance;
  if (!manager || !manager->levelInfo || !manager->saveRef) return;
  try {
    model_ = std::make_unique<solver::Model>(
        solver::Board::FromLevel(manager->saveRef->data, manager->GetUnlockedDocksCount(), tuning));
  } catch (const std::invalid_argument& e) {
    // The build lays out what the model can; a level it could build but the model cannot is a
    // disagreement to hear about, and no hint is better than a wrong one.
    engine::Log::Warning(std::string("Hint: level ") + manager->levelInfo->levelNumber +
                         ": no hint for it: " + e.what());
    return;
  }
  trays_ = manager->levelInfo->allTrays;
  if (trays_.size() != model_->board().trays.size()) {
    engine::Log::Warning("Hint: level " + manager->levelInfo->levelNumber +
                         ": the board's trays differ from its record; no hint for it");
    model_.reset();
    return;
  }
  inPlay_ = true;
  ShowControl(IsOffered());
}

void HintManager::OnLevelOver() {
  inPlay_ = false;
  Clear();
  ShowControl(false);
}

bool HintManager::IsOffered() const {
  return inPlay_ && model_ && LevelManager::instance &&
         LevelManager::instance->GetCurrentLevelNumber() >= kFirstHintLevel;
}

void HintManager::ShowControl(bool shown) { Show(hintButton, shown); }

void HintManager::Clear() {
  if (answer_ == Answer::Pointing && TutorialManager::instance)
    TutorialManager::instance->StopPointing();
  if (answer_ == Answer::NoWin && noWinPanel && noWinPanel->activeSelf()) {
    auto* animation = noWinPanel->GetComponent<PanelAnimation>();
    if (animation) {
      animation->ClosePanel();
    } else {
      noWinPanel->SetActive(false);
    }
  }
  Show(noHintText, false);
  search_.reset();
  asked_.reset();
  plan_.clear();
  planBoard_.reset();
  hinted_ = -1;
  answer_ = Answer::None;
}

void HintManager::HintButtonCallback() {
  if (!IsOffered()) return;
  if (answer_ != Answer::None && answer_ != Answer::GaveUp) return;
  Show(noHintText, false);
  answer_ = Answer::Waiting;
  if (UIManager::instance) UIManager::instance->SettingsButtonSound();
}

void HintManager::RetryCallback() {
  if (LevelManager::instance && !LevelManager::instance->CanLeaveLevel()) return;
  Clear();
  if (UIManager::instance) UIManager::instance->ReplayCallback();
}

void HintManager::CloseNoWinPanel() {
  if (answer_ == Answer::NoWin) Clear();
}

Plate* HintManager::StandingAt(int index) const {
  LevelManager* manager = LevelManager::instance;
  if (!model_ || !manager || !manager->levelInfo) return nullptr;
  const auto& stacks = model_->board().stacks;
  if (index < 0 || index >= static_cast<int>(stacks.size())) return nullptr;
  const auto& stack = stacks[static_cast<std::size_t>(index)];
  const Tray* tray = trays_[static_cast<std::size_t>(stack.tray)].get();
  if (!tray) return nullptr;
  // A played stack leaves the list; one left part-way hands its tray place to the stack of the
  // plates it left behind.
  for (const auto& ref : manager->levelInfo->allPlates) {
    Plate* plate = ref.get();
    if (plate && !plate->isClicked && plate->parentTray.get() == tray &&
        plate->traySlotIdx == stack.place)
      return plate;
  }
  return nullptr;
}

std::optional<solver::State> HintManager::BoardState() const {
  CoreGameplay* core = CoreGameplay::instance;
  LevelManager* manager = LevelManager::instance;
  if (!model_ || !inPlay_ || !core || !manager || !manager->levelInfo) return std::nullopt;
  if (!core->currentTarget || !core->IsBoardAtRest()) return std::nullopt;
  const solver::Board& board = model_->board();
  solver::State state;
  const std::size_t stacks = board.stacks.size();
  state.plates.assign(stacks, 0);
  state.stackFlags.assign(stacks, 0);
  for (std::size_t s = 0; s < stacks; ++s) {
    const Plate* plate = StandingAt(static_cast<int>(s));
    if (!plate) continue;
    state.plates[s] = static_cast<std::uint8_t>(Unsent(*plate));
    std::uint8_t flags = 0;
    if (plate->isMystery) flags |= solver::State::kHidden;
    // A stack in view wears gray exactly while it is gray; a hidden one shows its mystery look.
    if (plate->isGray)
      flags |= plate->isMystery ? solver::State::kGray
                                : solver::State::kGray | solver::State::kPaintedGray;
    state.stackFlags[s] = flags;
  }
  for (const auto& ref : trays_) {
    const Tray* tray = ref.get();
    std::uint8_t flags = 0;
    if (tray && Contains(manager->levelInfo->allTrays, tray)) {
      flags |= solver::State::kPresent;
      if (tray->isMystery) flags |= solver::State::kClosed;
    }
    state.trayFlags.push_back(flags);
  }
  for (const auto& dock : core->docks) {
    solver::Dock d;
    if (dock) {
      for (const auto& place : dock->singleDockSlots) d.count += place && !place->isEmpty ? 1 : 0;
      d.color = d.count > 0 ? static_cast<std::uint8_t>(dock->color) : 0;
    }
    state.docks.push_back(d);
  }
  state.docks.resize(static_cast<std::size_t>(board.dockCount));
  state.target =
      static_cast<int>(board.targets.size()) - static_cast<int>(core->allTargets().size());
  if (state.target < 0) return std::nullopt;
  for (const auto& slot : core->currentTarget->slots) state.filled += slot && !slot->isEmpty;
  return state;
}

solver::SolveOptions HintManager::SearchOptions(std::uint64_t maxStates) {
  solver::SolveOptions options;
  options.maxStates = maxStates;
  options.pruneBuriedTargets = true;
  options.mergeDockOrders = true;
  return options;
}

bool HintManager::SearchFrame(solver::SolveInSteps& search, std::uint64_t statesPerFrame,
                              const std::function<double()>& clock, double millisPerFrame) {
  if (!clock) return search.Step(statesPerFrame);
  // The same states in smaller shares, until the frame's time is spent.
  const double start = clock();
  for (;;) {
    if (search.Step(kStatesPerClockRead)) return true;
    if (clock() - start >= millisPerFrame) return false;
  }
}

void HintManager::StartSearch(solver::State state) {
  asked_ = state;
  searched_ = 0;
  search_ =
      std::make_unique<solver::SolveInSteps>(*model_, std::move(state), SearchOptions(maxStates));
  answer_ = Answer::Searching;
  if (searchClock) searchStarted_ = searchClock();
}

bool HintManager::OutOfTime() const {
  return searchClock && searchClock() - searchStarted_ >= maxSearchMillis;
}

void HintManager::SearchOnce() {
  // A search out of time answers as one out of states does: its solution is a GaveUp until done.
  const bool done =
      SearchFrame(*search_, statesPerFrame, searchClock, searchMillisPerFrame) || OutOfTime();
  searched_ = search_->solution().states;
  if (done) Deliver();
}

bool HintManager::SearchInSpareTime(double millis) {
  if (!WantsSpareTime() || OutOfTime()) return false;
  SearchFrame(*search_, statesPerFrame, searchClock, millis);
  searched_ = search_->solution().states;
  return !search_->done() && !OutOfTime();
}

void HintManager::Deliver() {
  const solver::Solution solution = search_->solution();
  search_.reset();
  // The board may have moved while the search ran (a tap): the answer is for a board that is gone.
  const std::optional<solver::State> now = BoardState();
  if (!now || !asked_ || !(*now == *asked_)) {
    asked_.reset();
    answer_ = Answer::Waiting;
    return;
  }
  switch (solution.verdict) {
    case solver::Solution::Verdict::Won:
      if (!Point(*now, solution.taps)) {
        asked_.reset();
        answer_ = Answer::None;
      }
      return;
    case solver::Solution::Verdict::NoWin:
      answer_ = Answer::NoWin;
      Show(noWinPanel, true);
      return;
    case solver::Solution::Verdict::GaveUp:
      answer_ = Answer::GaveUp;
      Show(noHintText, true);
      noHintUntil_ = engine::Time::time() + kNoHintShown;
      return;
  }
}

bool HintManager::Point(const solver::State& board, std::vector<int> taps) {
  plan_.clear();
  planBoard_.reset();
  Plate* stack = taps.empty() ? nullptr : StandingAt(taps.front());
  if (!stack || !TutorialManager::instance || !TutorialManager::instance->PointAt(stack))
    return false;
  asked_ = board;
  hinted_ = taps.front();
  answer_ = Answer::Pointing;
  solver::State after = board;
  model_->Tap(after, hinted_);
  if (after.result == solver::Result::Playing && taps.size() > 1) {
    plan_.assign(taps.begin() + 1, taps.end());
    planBoard_ = Shown(std::move(after));
  }
  return true;
}

void HintManager::Update() {
  ShowControl(IsOffered());
  switch (answer_) {
    case Answer::None:
    case Answer::NoWin:
      return;
    case Answer::Waiting:
      if (std::optional<solver::State> state = BoardState()) {
        // The hinted stack was played and the board is as the plan foresaw: its next tap still
        // wins.
        if (planBoard_ && *planBoard_ == *state && Point(*state, plan_)) return;
        StartSearch(std::move(*state));
        SearchOnce();
      }
      return;
    case Answer::Searching:
      SearchOnce();
      return;
    case Answer::Pointing: {
      // The hint is over once its stack is played, or once the board has come to rest other
      // than the hint found it (another stack was played), or when the hand was taken away.
      const Plate* stack = StandingAt(hinted_);
      const std::optional<solver::State> now = BoardState();
      if (!stack || (now && asked_ && !(*now == *asked_)) || !TutorialManager::instance ||
          !TutorialManager::instance->isPointing()) {
        if (TutorialManager::instance) TutorialManager::instance->StopPointing();
        hinted_ = -1;
        asked_.reset();
        answer_ = Answer::None;
      }
      return;
    }
    case Answer::GaveUp:
      if (engine::Time::time() >= noHintUntil_) {
        Show(noHintText, false);
        answer_ = Answer::None;
      }
      return;
  }
}

}  // namespace game
